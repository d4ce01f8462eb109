// The list view's message map and its answers to the list view messages (LVM_).
#include <algorithm>

#include "controls/list_view.h"

namespace controls {

// Tries the window messages, then the rows' map, which passes on to the view's, then the columns';
// the first map to handle a message ends the search, and false means that none did. Losing the
// capture clears thumbGrip_, so a drag cut short by another window does not go on with the next
// stylus move.
bool ListView::processMessage(winlib::Message& m) {
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_DESTROY, &ListView::onDestroy),
        winlib::on(WM_SETREDRAW, &ListView::onSetRedraw),
        winlib::on(WM_SIZE, &ListView::onSize),
        winlib::on(WM_SETFOCUS, &ListView::onSetFocus),
        winlib::on(WM_KILLFOCUS, &ListView::onKillFocus),
        winlib::on(
            WM_GETDLGCODE,
            [](ListView&, UINT, WPARAM, LPARAM) -> LRESULT { return DLGC_WANTARROWS | DLGC_WANTCHARS; }),
        winlib::on(WM_LBUTTONDOWN, &ListView::onLButtonDown),
        winlib::on(WM_LBUTTONDBLCLK, &ListView::onLButtonDown),
        winlib::on(WM_MOUSEMOVE, &ListView::onMouseMove),
        winlib::on(WM_LBUTTONUP, &ListView::onLButtonUp),
        winlib::on(WM_CAPTURECHANGED, [](ListView& v, UINT, WPARAM, LPARAM) { v.thumbGrip_ = -1; }),
        winlib::on(WM_KEYDOWN, &ListView::onKeyDown),
        winlib::on(WM_VSCROLL, [](ListView& v, UINT, WPARAM wParam, LPARAM) { v.scrollBy(LOWORD(wParam)); }),
    };
    return map.dispatch(*this, m) || processRowMessage(m) || processColumnMessage(m);
}

// The structure pointers are checked for null here, before being dereferenced: inserting answers
// -1 and the other two FALSE. LVM_SETITEMCOUNT is accepted without reserving anything, since the
// model grows as rows arrive.
bool ListView::processRowMessage(winlib::Message& m) {
    using V = ListView;
    static constexpr winlib::MessageMap map{
        winlib::on(LVM_GETITEMCOUNT, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.model_.count(); }),
        winlib::on(LVM_SETITEMCOUNT, [](V&, UINT, WPARAM, LPARAM) -> LRESULT { return TRUE; }),
        winlib::on(LVM_INSERTITEMW,
                   [](V& v, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                       return lParam == 0 ? -1 : v.insertItem(*reinterpret_cast<const LVITEMW*>(lParam));
                   }),
        winlib::on(LVM_SETITEMW,
                   [](V& v, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                       return lParam == 0 ? FALSE : v.setItem(*reinterpret_cast<const LVITEMW*>(lParam));
                   }),
        winlib::on(LVM_GETITEMW,
                   [](V& v, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                       return lParam == 0 ? FALSE : v.getItem(*reinterpret_cast<LVITEMW*>(lParam));
                   }),
        winlib::on(LVM_SETITEMSTATE, &V::onSetItemState),
        winlib::on(LVM_GETITEMSTATE,
                   [](V& v, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       const int index = static_cast<int>(wParam);
                       // lParam is the mask of the state bits wanted; an unknown row answers 0.
                       return v.model_.valid(index) ? v.model_.row(index).state & lParam : 0;
                   }),
        winlib::on(LVM_SETITEMTEXTW, &V::onSetItemText),
        winlib::on(LVM_GETITEMTEXTW, &V::onGetItemText),
        winlib::on(LVM_DELETEITEM,
                   [](V& v, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       return v.deleteItem(static_cast<int>(wParam));
                   }),
        winlib::on(LVM_DELETEALLITEMS, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.deleteAll(); }),
    };
    return map.dispatch(*this, m) || processViewMessage(m);
}

// Answers about selection, position and scrolling. The redraw messages repaint the whole view,
// whatever rows they name.
bool ListView::processViewMessage(winlib::Message& m) {
    using V = ListView;
    static constexpr winlib::MessageMap map{
        winlib::on(LVM_GETNEXTITEM,
                   [](V& v, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       // The start index arrives in an unsigned wParam and is narrowed back to
                       // int, so that -1, meaning a search from before the first row, survives.
                       // The flags are in the low word of lParam.
                       return v.model_.next(static_cast<int>(static_cast<INT_PTR>(wParam)),
                                            static_cast<UINT>(LOWORD(lParam)));
                   }),
        winlib::on(LVM_GETSELECTEDCOUNT,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.model_.selectedCount(); }),
        winlib::on(LVM_GETSELECTIONMARK,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.selectionMark_; }),
        winlib::on(LVM_SETSELECTIONMARK, &V::onSetSelectionMark),
        winlib::on(LVM_GETITEMRECT, &V::onGetItemRect),
        winlib::on(LVM_HITTEST, &V::onHitTest),
        winlib::on(LVM_ENSUREVISIBLE,
                   [](V& v, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       v.ensureVisible(static_cast<int>(wParam));
                       // ensureVisible ignores an unknown row without a word, so the answer comes
                       // from checking the index here.
                       return v.model_.valid(static_cast<int>(wParam)) ? TRUE : FALSE;
                   }),
        winlib::on(LVM_SCROLL,
                   [](V& v, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                       // The distance comes in pixels and is turned into whole rows, cut towards
                       // zero: with 16 pixel rows, 40 scrolls two rows, while 10 or -10 scrolls
                       // none. The horizontal distance in wParam is not used.
                       v.scrollTo(v.topIndex_ +
                                  static_cast<int>(lParam) / std::max(1, v.geometry().rowHeight));
                       return TRUE;
                   }),
        winlib::on(LVM_GETTOPINDEX, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.topIndex_; }),
        winlib::on(LVM_GETCOUNTPERPAGE,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.geometry().rowsPerPage(); }),
        winlib::on(LVM_REDRAWITEMS,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT {
                       v.redraw();
                       return TRUE;
                   }),
        winlib::on(LVM_UPDATE,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT {
                       v.redraw();
                       return TRUE;
                   }),
        winlib::on(LVM_SORTITEMS,
                   [](V& v, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       // The callback is in lParam and the caller's value for it in wParam, the
                       // reverse of the order in which sortItems takes them.
                       return v.sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam),
                                          static_cast<LPARAM>(wParam));
                   }),
    };
    return map.dispatch(*this, m);
}

// Column numbers are compared unsigned with the column count, here and in the handlers below, so a
// -1 turns into a huge number and is refused along with those too large.
bool ListView::processColumnMessage(winlib::Message& m) {
    using V = ListView;
    static constexpr winlib::MessageMap map{
        winlib::on(LVM_INSERTCOLUMNW, &V::onInsertColumn),
        winlib::on(LVM_DELETECOLUMN, &V::onDeleteColumn),
        winlib::on(LVM_GETCOLUMNW, &V::onGetColumn),
        winlib::on(LVM_SETCOLUMNW, &V::onSetColumn),
        winlib::on(LVM_GETCOLUMNWIDTH,
                   [](V& v, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       return wParam < v.model_.columns.size() ? v.model_.columns[wParam].width : 0;
                   }),
        winlib::on(LVM_SETCOLUMNWIDTH, &V::onSetColumnWidth),
        winlib::on(LVM_SETIMAGELIST, &V::onSetImageList),
        winlib::on(LVM_GETIMAGELIST,
                   [](V& v, UINT, WPARAM wParam, LPARAM) {
                       return reinterpret_cast<LRESULT>(v.imageList(wParam).get());
                   }),
        winlib::on(LVM_SETBKCOLOR, &V::onSetColour),
        winlib::on(LVM_SETTEXTCOLOR, &V::onSetColour),
        winlib::on(LVM_SETTEXTBKCOLOR, &V::onSetColour),
        winlib::on(LVM_GETBKCOLOR, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.background_; }),
        winlib::on(LVM_GETTEXTCOLOR, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.text_; }),
        winlib::on(LVM_GETTEXTBKCOLOR, [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.textBack_; }),
        winlib::on(LVM_SETEXTENDEDLISTVIEWSTYLE, &V::onSetExtendedStyle),
        winlib::on(LVM_GETEXTENDEDLISTVIEWSTYLE,
                   [](V& v, UINT, WPARAM, LPARAM) -> LRESULT { return v.extended_; }),
    };
    return map.dispatch(*this, m);
}

// Runs while the window still exists, so the parent can be notified; in the destructor that could
// be too late.
LRESULT ListView::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // The rows go with the window, and the parent hears of them as for LVM_DELETEALLITEMS, so
    // that it can free what their item data holds.
    if (model_.count() > 0) {
        deleteAll();
    }
    // Marks the message as not used up, so that handling goes on beyond this function.
    handled = false;
    return 0;
}

// The flag is set before the default handling. Turning drawing back on repaints once, which shows
// whatever changed in the meantime.
LRESULT ListView::onSetRedraw(UINT message, WPARAM wParam, LPARAM lParam) {
    redraw_ = wParam != 0;
    byDefault(message, wParam, lParam);
    if (redraw_) {
        redraw();
    }
    return 0;
}

LRESULT ListView::onSize(UINT, WPARAM, LPARAM, bool& handled) {
    // A taller window holds more rows, which lowers the highest top allowed: 20 rows scrolled to
    // 12 with 8 to a page must go back to 10 when 10 fit. The redraw is separate because scrollTo
    // does nothing when the top stays.
    scrollTo(topIndex_);
    redraw();
    handled = false;
    return 0;
}

LRESULT ListView::onSetFocus(UINT, WPARAM, LPARAM) {
    // Set before the parent is notified, so that a repaint its handler causes already sees the new
    // focus.
    focused_ = true;
    redraw(false);
    notify(NM_SETFOCUS);
    return 0;
}

LRESULT ListView::onKillFocus(UINT, WPARAM, LPARAM) {
    focused_ = false;
    redraw(false);
    notify(NM_KILLFOCUS);
    return 0;
}

// wParam is the row, or -1 for every row, which setState deals with. Of the structure only the
// state and its mask are used.
LRESULT ListView::onSetItemState(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
    return item == nullptr ? FALSE : setState(static_cast<int>(wParam), item->state, item->stateMask);
}

LRESULT ListView::onSetItemText(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
    if (item == nullptr) {
        return FALSE;
    }
    // Works on a copy: the row comes from wParam and the mask is forced to text, so the caller
    // needs to fill in no more than the sub-item and the text pointer, and its structure stays
    // unchanged.
    LVITEMW text = *item;
    text.iItem = static_cast<int>(wParam);
    text.mask = LVIF_TEXT;
    return setItem(text);
}

LRESULT ListView::onGetItemText(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
    if (item == nullptr) {
        return 0;
    }
    // The copy still points at the caller's buffer, so getItem writes the text there while the
    // caller's row and mask fields stay as they were.
    LVITEMW text = *item;
    text.iItem = static_cast<int>(wParam);
    text.mask = LVIF_TEXT;
    if (!getItem(text) || text.pszText == nullptr) {
        return 0;
    }
    // Counts what arrived in the buffer, up to its terminator, rather than the length of the row's
    // own text, which may be longer.
    int length = 0;
    while (text.pszText[length] != 0) {
        ++length;
    }
    return length;
}

// Answers with the mark it replaces; -1 stands for none. Moving the mark changes no row's
// selection.
LRESULT ListView::onSetSelectionMark(UINT, WPARAM, LPARAM lParam) {
    const int old = selectionMark_;
    selectionMark_ = static_cast<int>(lParam);
    return old;
}

LRESULT ListView::onGetItemRect(UINT, WPARAM wParam, LPARAM lParam) {
    // The structure works both ways: its left field brings in the code for the part wanted, and is
    // overwritten by the answer. The code has to be read before the rectangle is filled.
    auto* rect = reinterpret_cast<RECT*>(lParam);
    const int index = static_cast<int>(wParam);
    if (rect == nullptr || !model_.valid(index)) {
        return FALSE;
    }
    *rect = geometry().rect(index, rect->left);
    return TRUE;
}

// The row or -1 is both stored in the structure and returned. The test finds rows and their parts
// but no further columns, so the sub-item is always 0.
LRESULT ListView::onHitTest(UINT, WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
    if (info == nullptr) {
        return -1;
    }
    info->iItem = geometry().hitTest(info->pt, info->flags);
    info->iSubItem = 0;
    return info->iItem;
}

LRESULT ListView::onInsertColumn(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
    if (column == nullptr) {
        return -1;
    }
    // Fields the mask does not name keep the defaults of a new column.
    ListColumn added;
    if ((column->mask & LVCF_FMT) != 0) {
        added.format = column->fmt;
    }
    if ((column->mask & LVCF_WIDTH) != 0) {
        added.width = std::max(0, column->cx);
    }
    if ((column->mask & LVCF_TEXT) != 0) {
        added.text = textOf(column->pszText);
    }
    // A position past the end appends: 99 with two columns becomes 2. The answer is the position
    // really used, which the caller needs for later column messages.
    const int position = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(model_.columns.size()));
    model_.columns.insert(model_.columns.begin() + position, std::move(added));
    redraw();
    return position;
}

LRESULT ListView::onDeleteColumn(UINT, WPARAM wParam, LPARAM) {
    if (wParam >= model_.columns.size()) {
        return FALSE;
    }
    model_.columns.erase(model_.columns.begin() + static_cast<long>(wParam));
    redraw();
    return TRUE;
}

// Fills in only what the mask asks for and leaves the caller's other fields alone.
LRESULT ListView::onGetColumn(UINT, WPARAM wParam, LPARAM lParam) {
    auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
    if (column == nullptr || wParam >= model_.columns.size()) {
        return FALSE;
    }
    const ListColumn& c = model_.columns[wParam];
    if ((column->mask & LVCF_FMT) != 0) {
        column->fmt = c.format;
    }
    if ((column->mask & LVCF_WIDTH) != 0) {
        column->cx = c.width;
    }
    if ((column->mask & LVCF_TEXT) != 0) {
        copyText(c.text, column->pszText, column->cchTextMax);
    }
    return TRUE;
}

// Changes only the fields named by the mask. As on insertion, a negative width becomes 0, so that
// the total width of the columns never shrinks through one of them.
LRESULT ListView::onSetColumn(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
    if (column == nullptr || wParam >= model_.columns.size()) {
        return FALSE;
    }
    ListColumn& c = model_.columns[wParam];
    if ((column->mask & LVCF_FMT) != 0) {
        c.format = column->fmt;
    }
    if ((column->mask & LVCF_WIDTH) != 0) {
        c.width = std::max(0, column->cx);
    }
    if ((column->mask & LVCF_TEXT) != 0) {
        c.text = textOf(column->pszText);
    }
    redraw();
    return TRUE;
}

LRESULT ListView::onSetColumnWidth(UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam >= model_.columns.size()) {
        return FALSE;
    }
    // The width sits in the low word and is read as signed, since the automatic widths are
    // negative: 0xFFFF is -1, LVSCW_AUTOSIZE.
    int width = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
    // Both automatic widths give the column what the others leave of the client area: 240 pixels
    // with other columns of 60 and 80 leave 100. When the others already fill the area, the result
    // is 0. The text is not measured.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        RECT client{};
        GetClientRect(window(), &client);
        int others = 0;
        for (size_t i = 0; i < model_.columns.size(); ++i) {
            others += i == wParam ? 0 : model_.columns[i].width;
        }
        width = std::max(0, static_cast<int>(client.right) - others);
    }
    model_.columns[wParam].width = std::max(0, width);
    redraw();
    return TRUE;
}

// A which value other than small or state selects the normal list's slot. A null handle takes the
// list away.
LRESULT ListView::onSetImageList(UINT, WPARAM wParam, LPARAM lParam) {
    // The list replaced goes back to the caller, not destroyed.
    winlib::OwnedImageList& slot = imageList(wParam);
    // Must come before the reset: the slot owns its list, and giving it a new one while it still
    // held the old would destroy what is about to be returned.
    HIMAGELIST old = slot.release();
    // From here the view owns the new list, and destroys it at the end unless the style then says
    // that lists are shared.
    slot.reset(reinterpret_cast<HIMAGELIST>(lParam));
    redraw();
    return reinterpret_cast<LRESULT>(old);
}

// Serves three messages; the reference picks the member to overwrite, with the text background as
// the last case, since the map sends no fourth message here.
LRESULT ListView::onSetColour(UINT message, WPARAM, LPARAM lParam) {
    COLORREF& colour = message == LVM_SETBKCOLOR     ? background_
                       : message == LVM_SETTEXTCOLOR ? text_
                                                     : textBack_;
    colour = static_cast<COLORREF>(lParam);
    redraw();
    return TRUE;
}

LRESULT ListView::onSetExtendedStyle(UINT, WPARAM wParam, LPARAM lParam) {
    const DWORD old = extended_;
    // A mask of 0 means that every bit is replaced. With 0x20 set, mask 4 and value 4 give 0x24,
    // while mask 0 and value 4 give just 4.
    const DWORD mask = wParam == 0 ? 0xFFFFFFFF : static_cast<DWORD>(wParam);
    extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
    // Only on the change from off to on: rows already there without a state image get the
    // unchecked one, as insertItem gives it to later rows. The bits are written directly, so the
    // parent gets no item notifications for them.
    if ((extended_ & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
        for (ListRow& row : model_.rows()) {
            if (stateImageOf(row.state) == 0) {
                row.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
    }
    redraw();
    // The caller gets the former styles, so it can put them back later.
    return old;
}

} // namespace controls
