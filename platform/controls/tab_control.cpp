/*
 * Keeps a row of labelled tabs with one selected, draws it and answers the TCM_ messages. Changes
 * to the items, font, style or size go through layOut, which measures the labels and stores their
 * rectangles in layout_. Painting and dump index those rectangles by item, so layout_.tabs must
 * hold one per item. Taps and arrow keys select through choose, which consults the parent, while
 * messages set selected_ directly. While there are items, selected_ is a valid index; with none it
 * is -1.
 */
#include "controls/tab_control.h"

#include <algorithm>
#include <mutex>

#include "controls/paint_tools.h"
#include "user/dialog_font.h"

namespace controls {

// Shared by layoutTabs and onAdjustRect, so the display area a caller asks for matches the one
// laid out; a text height of 13 gives a row of 20.
int tabHeight(int textHeight) {
    return textHeight + 7;
}

// Places the tabs edge to edge, each as wide as its text plus padding on both sides. With the
// client's left at 0, text widths 30 and 40 give tabs from 2 to 44 and from 44 to 96.
TabLayout layoutTabs(const std::vector<int>& widths, const RECT& client, bool bottom, int textHeight) {
    TabLayout out;
    int h = tabHeight(textHeight);
    int top = bottom ? client.bottom - h : client.top;
    int x = client.left + kTabIndent;
    for (int w : widths) {
        out.tabs.push_back(RECT{x, top, x + w + 2 * kTabPadding, top + h});
        x += w + 2 * kTabPadding;
    }
    out.display = client;
    if (bottom) {
        // In a client shorter than the row the display area shrinks to zero height instead of
        // turning inside out.
        out.display.bottom = std::max(client.top, client.bottom - h);
    } else {
        out.display.top = std::min(client.bottom, client.top + h);
    }
    return out;
}

TabControl::TabControl(HWND window, const CREATESTRUCTW&) : TextControl(window) {}

void TabControl::layOut() {
    std::vector<int> widths;
    {
        const winlib::ClientDC client(window());
        const HDC dc = client.get();
        // The labels must be measured in the font paint uses, or they would not fit their tabs.
        // Being declared after the DC, the selection is destroyed while the DC still exists.
        const winlib::SelectedObject selected(dc, font() != nullptr ? font() : user::shellFont());
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        textHeight_ = tm.tmHeight;
        for (const Item& item : items_) {
            SIZE s{};
            GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &s);
            widths.push_back(s.cx);
        }
    }
    RECT client;
    GetClientRect(window(), &client);
    layout_ = layoutTabs(widths, client, bottom(), textHeight_);
    redraw();
}

int TabControl::hitTest(POINT p) const {
    for (std::size_t i = 0; i < layout_.tabs.size(); ++i) {
        if (PtInRect(&layout_.tabs[i], p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TabControl::choose(int index) {
    // An index outside the row, including hitTest's -1 for a miss, and the tab already selected
    // end here, so the parent hears nothing of them.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) {
        return false;
    }
    // The parent is asked while selected_ still names the old tab, and a nonzero answer vetoes the
    // change. By TCN_SELCHANGE, TCM_GETCURSEL already gives the new one.
    if (notify(TCN_SELCHANGING) != 0) {
        return false;
    }
    selected_ = index;
    redraw();
    notify(TCN_SELCHANGE);
    return true;
}

LRESULT TabControl::insert(int index, const TCITEMW& item) {
    Item made;
    if ((item.mask & TCIF_TEXT) && item.pszText != nullptr) {
        made.text = item.pszText;
    }
    if (item.mask & TCIF_IMAGE) {
        made.image = item.iImage;
    }
    if (item.mask & TCIF_PARAM) {
        made.param = item.lParam;
    }
    // An index past the end appends and a negative one inserts first; the caller gets the clamped
    // position back.
    int at = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + at, std::move(made));
    // The first tab becomes selected without a notification. After that, inserting at or before
    // the selected tab moves the index along with it: with tab 1 selected, an insertion at 1 makes
    // it 2.
    if (selected_ < 0) {
        selected_ = 0;
    } else if (at <= selected_) {
        ++selected_;
    }
    layOut();
    return at;
}

void TabControl::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client;
    GetClientRect(window(), &client);
    fillSolid(dc, client, GetSysColor(COLOR_STATIC));
    bool low = bottom();
    // The line between the pages and the tab row; the selected tab opens it.
    int edge = low ? layout_.display.bottom : layout_.display.top - 1;
    drawLine(dc, client.left, edge, client.right, edge, GetSysColor(COLOR_WINDOWFRAME));
    SelectObject(dc, font() != nullptr ? font() : user::shellFont());
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RECT r = layout_.tabs[i];
        bool chosen = static_cast<int>(i) == selected_;
        RECT face = r;
        // Tabs that are not selected are drawn smaller and stop short of the line, so filling them
        // leaves it whole: in a top row from 0 to 20 the face runs from 1 to 18 and the line is at
        // 19.
        if (!chosen) {
            InflateRect(&face, 0, -1);
            if (low) {
                face.top += 1;
            } else {
                face.bottom -= 1;
            }
        }
        fillSolid(dc, face, GetSysColor(chosen ? COLOR_STATIC : COLOR_BTNFACE));
        COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
        drawLine(dc, face.left, face.top, face.left, face.bottom, ink);
        drawLine(dc, face.right - 1, face.top, face.right - 1, face.bottom, ink);
        if (low) {
            drawLine(dc, face.left, face.bottom - 1, face.right, face.bottom - 1, ink);
            if (chosen) {
                // Overdraws the line in the background colour between the tab's two side lines,
                // which joins the tab to the page area.
                drawLine(dc, face.left + 1, edge, face.right - 1, edge, GetSysColor(COLOR_STATIC));
            }
        } else {
            drawLine(dc, face.left, face.top, face.right, face.top, ink);
            if (chosen) {
                drawLine(dc, face.left + 1, edge, face.right - 1, edge, GetSysColor(COLOR_STATIC));
            }
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawText(dc, items_[i].text, face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (chosen && GetFocus() == window()) {
            RECT focus = face;
            InflateRect(&focus, -2, -2);
            DrawFocusRect(dc, &focus);
        }
    }
}

void TabControl::dump(std::u16string& out) const {
    std::string head = "tabs=" + std::to_string(items_.size()) + " selected=" + std::to_string(selected_) +
                       (bottom() ? " bottom" : " top") + "\n";
    out += std::u16string(head.begin(), head.end());
    POINT origin{0, 0};
    ClientToScreen(window(), &origin);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RECT r = layout_.tabs[i];
        OffsetRect(&r, origin.x, origin.y);
        std::string at = " at " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                         std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
        out += u"tab \"" + items_[i].text + u"\"" + (static_cast<int>(i) == selected_ ? u" selected" : u"") +
               std::u16string(at.begin(), at.end());
    }
}

bool TabControl::processMessage(winlib::Message& m) {
    using T = TabControl;
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_SIZE, [](T& t, UINT, WPARAM, LPARAM) { t.layOut(); }),
        winlib::on(WM_STYLECHANGED, [](T& t, UINT, WPARAM, LPARAM) { t.layOut(); }),
        winlib::on(WM_GETDLGCODE, [](T&, UINT, WPARAM, LPARAM) -> LRESULT { return DLGC_WANTARROWS; }),
        winlib::on(
            WM_LBUTTONDOWN,
            [](T& t, UINT, WPARAM, LPARAM lParam) {
                // The casts keep the sign of the coordinates: 0xFFFF must become -1, not 65535.
                t.choose(t.hitTest({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
            }),
        winlib::on(WM_KEYDOWN, &T::onKeyDown),
        winlib::on(TCM_GETITEMCOUNT,
                   [](T& t, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(t.items_.size()); }),
        winlib::on(TCM_INSERTITEMW,
                   [](T& t, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       return lParam != 0 ? t.insert(static_cast<int>(wParam),
                                                     *reinterpret_cast<const TCITEMW*>(lParam))
                                          : -1;
                   }),
        winlib::on(TCM_GETITEMW, &T::onGetItem),
        winlib::on(TCM_SETITEMW, &T::onSetItem),
        winlib::on(TCM_DELETEITEM, &T::onDeleteItem),
        winlib::on(TCM_DELETEALLITEMS, &T::onDeleteAllItems),
        winlib::on(TCM_GETCURSEL, [](T& t, UINT, WPARAM, LPARAM) -> LRESULT { return t.selected_; }),
        winlib::on(TCM_GETCURFOCUS, [](T& t, UINT, WPARAM, LPARAM) -> LRESULT { return t.selected_; }),
        winlib::on(TCM_SETCURSEL, &T::onSetCurSel),
        winlib::on(TCM_SETCURFOCUS, &T::onSetCurSel),
        winlib::on(TCM_GETITEMRECT, &T::onGetItemRect),
        winlib::on(TCM_HITTEST, &T::onHitTest),
        winlib::on(TCM_ADJUSTRECT, &T::onAdjustRect),
    };
    return map.dispatch(*this, m);
}

LRESULT TabControl::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    if (wParam == VK_LEFT) {
        // Stepping off either end is refused by choose, so the selection does not wrap round.
        choose(selected_ - 1);
    } else if (wParam == VK_RIGHT) {
        choose(selected_ + 1);
    }
    return 0;
}

LRESULT TabControl::onGetItem(UINT, WPARAM wParam, LPARAM lParam) {
    auto* item = reinterpret_cast<TCITEMW*>(lParam);
    if (item == nullptr || wParam >= items_.size()) {
        return FALSE;
    }
    const Item& it = items_[wParam];
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        // cchTextMax counts the terminator: a buffer of 4 receives three characters of a longer
        // label and the null.
        std::size_t n = std::min<std::size_t>(it.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(it.text.data(), n, item->pszText);
        item->pszText[n] = 0;
    }
    if (item->mask & TCIF_IMAGE) {
        item->iImage = it.image;
    }
    if (item->mask & TCIF_PARAM) {
        item->lParam = it.param;
    }
    return TRUE;
}

LRESULT TabControl::onSetItem(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
    if (item == nullptr || wParam >= items_.size()) {
        return FALSE;
    }
    Item& it = items_[wParam];
    if ((item->mask & TCIF_TEXT) && item->pszText != nullptr) {
        it.text = item->pszText;
    }
    if (item->mask & TCIF_IMAGE) {
        it.image = item->iImage;
    }
    if (item->mask & TCIF_PARAM) {
        it.param = item->lParam;
    }
    layOut();
    return TRUE;
}

LRESULT TabControl::onDeleteItem(UINT, WPARAM wParam, LPARAM) {
    if (wParam >= items_.size()) {
        return FALSE;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(wParam));
    // The index drops by one when a tab before the selected one goes or when it would run off the
    // end. With three tabs and 2 selected, deleting 0 or 2 gives 1; deleting the only tab gives
    // -1. Deleting a selected tab further forward keeps the index, which then names the following
    // tab.
    if (selected_ >= static_cast<int>(items_.size()) || static_cast<int>(wParam) < selected_) {
        --selected_;
    }
    layOut();
    return TRUE;
}

LRESULT TabControl::onDeleteAllItems(UINT, WPARAM, LPARAM) {
    items_.clear();
    selected_ = -1;
    layOut();
    return TRUE;
}

LRESULT TabControl::onSetCurSel(UINT, WPARAM wParam, LPARAM) {
    // wParam is unsigned, so passing -1 also fails here and cannot clear the selection.
    if (wParam >= items_.size()) {
        return -1;
    }
    int before = selected_;
    selected_ = static_cast<int>(wParam);
    redraw();
    return before;
}

LRESULT TabControl::onGetItemRect(UINT, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0 || wParam >= layout_.tabs.size()) {
        return FALSE;
    }
    *reinterpret_cast<RECT*>(lParam) = layout_.tabs[wParam];
    return TRUE;
}

LRESULT TabControl::onHitTest(UINT, WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
    if (info == nullptr) {
        return -1;
    }
    int hit = hitTest(info->pt);
    info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
    return hit;
}

LRESULT TabControl::onAdjustRect(UINT, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<RECT*>(lParam);
    if (r == nullptr) {
        return 0;
    }
    // Just the row's height is added or removed. With a text height of 13 and tabs on top, FALSE
    // turns a top of 0 into 20, and TRUE turns 20 back into 0.
    int h = tabHeight(textHeight_);
    // FALSE: from the control's rectangle to its display area; TRUE: the other way.
    int sign = wParam ? 1 : -1;
    if (bottom()) {
        r->bottom += sign * h;
    } else {
        r->top -= sign * h;
    }
    return 0;
}

void registerTabControl() {
    static std::once_flag once;
    // Later calls do nothing, even when two threads arrive together.
    std::call_once(once, [] { registerControlClass<TabControl>(WC_TABCONTROLW, CS_HREDRAW | CS_VREDRAW); });
}

} // namespace controls
