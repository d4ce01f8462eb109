/*
 * Runs the report-style list: rows and columns live in model_, and handle() turns LVM_ messages,
 * taps and keys into changes there, followed by a repaint request and a notification. Layout is
 * not cached: geometry() is worked out from the window, font, image lists and columns whenever it
 * is needed, except for the row height an owner-draw parent chose. Changes to the state of rows
 * already in the list mostly pass through changeState(), which lets the parent refuse them. A
 * notification handler may call back into the list and remove rows, so indexes are tested again
 * after notifying and row references are fetched anew.
 */
#include "controls/list_view.h"

#include <algorithm>
#include <cstdio>

#include "controls/common_controls.h"
#include "controls/paint_tools.h"

namespace controls {

namespace {

// Signed words, because a thumb drag under capture can report points above or left of the client
// area.
POINT pointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// The image number sits in bits 12 to 15 of the state: 0x2003 gives 2. With check boxes, 1 is the
// empty box, 2 the ticked one and 0 means no image.
int stateImageOf(UINT state) {
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}

void copyText(const std::u16string& text, LPWSTR buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    // The capacity counts the closing null, so one character fewer is copied: "Hello" into a
    // buffer of 4 becomes "Hel".
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

std::u16string textOf(LPCWSTR text) {
    // LPSTR_TEXTCALLBACKW is a marker value and not a readable address, so it must be caught
    // before the string is copied. Such text is stored as empty.
    if (text == nullptr || text == LPSTR_TEXTCALLBACKW) {
        return {};
    }
    return std::u16string(text);
}

} // namespace

ListView::ListView(HWND window, const CREATESTRUCTW&)
    : TextControl(window), background_(GetSysColor(COLOR_WINDOW)), text_(GetSysColor(COLOR_WINDOWTEXT)),
      textBack_(GetSysColor(COLOR_WINDOW)) {}

ListView::~ListView() {
    // The list owns the image lists set on it unless LVS_SHAREIMAGELISTS says that the program
    // keeps them.
    if ((style() & LVS_SHAREIMAGELISTS) == 0) {
        for (HIMAGELIST list : {small_, state_, normal_}) {
            if (list != nullptr) {
                ImageList_Destroy(list);
            }
        }
    }
}

SortOrder ListView::sortOrder() const {
    // Ascending wins when both sort styles are set.
    if ((style() & LVS_SORTASCENDING) != 0) {
        return SortOrder::Ascending;
    }
    return (style() & LVS_SORTDESCENDING) != 0 ? SortOrder::Descending : SortOrder::None;
}

ListGeometry ListView::geometry() {
    ListGeometry g;
    RECT client{};
    GetClientRect(window(), &client);
    g.clientHeight = client.bottom;
    g.count = model_.count();
    g.topIndex = topIndex_;

    // This height is used when no device context can be had, so that rows still get a usable
    // height.
    int fontHeight = 13;
    if (const HDC dc = GetDC(window())) {
        const HGDIOBJ old = SelectObject(dc, fontOr(font()));
        fontHeight = textHeight(dc);
        SelectObject(dc, old);
        ReleaseDC(window(), dc);
    }
    int iconHeight = 0;
    int w = 0;
    int h = 0;
    if (small_ != nullptr && ImageList_GetIconSize(small_, &w, &h)) {
        g.iconWidth = w;
        iconHeight = h;
    }
    if (state_ != nullptr && ImageList_GetIconSize(state_, &w, &h)) {
        g.stateWidth = w;
        // A row must hold the taller of the two images, so the state image can raise the height
        // but not lower it.
        iconHeight = std::max(iconHeight, h);
    } else if (checkBoxes()) {
        // Check boxes without a state image list still need a column, sized like a small icon, so
        // that hitTest() can tell a tap on the box from one on the text.
        g.stateWidth = GetSystemMetrics(SM_CXSMICON);
        iconHeight = std::max(iconHeight, GetSystemMetrics(SM_CYSMICON));
    }
    // With a font 13 high and icons 16 high the row is max(15, 16) = 16.
    g.rowHeight = std::max(fontHeight + 2, iconHeight);
    if ((style() & LVS_OWNERDRAWFIXED) != 0) {
        if (!measured_) {
            // The parent (or the control's superclass, through reflection) chooses the row height.
            measured_ = true;
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_LISTVIEW;
            measure.CtlID = static_cast<UINT>(id());
            // Filled in beforehand, so a parent that leaves the structure alone keeps the computed
            // height.
            measure.itemHeight = static_cast<UINT>(g.rowHeight);
            SendMessageW(GetParent(window()), WM_MEASUREITEM, measure.CtlID,
                         reinterpret_cast<LPARAM>(&measure));
            ownerRowHeight_ = static_cast<int>(measure.itemHeight);
        }
        if (ownerRowHeight_ > 0) {
            g.rowHeight = ownerRowHeight_;
        }
    }
    g.headerHeight = (style() & LVS_NOCOLUMNHEADER) != 0 ? 0 : fontHeight + 6;
    g.firstColumnWidth = model_.columns.empty() ? 0 : model_.columns[0].width;
    for (const ListColumn& column : model_.columns) {
        g.totalWidth += column.width;
    }
    return g;
}

bool ListView::scrollBarShown() {
    if ((style() & LVS_NOSCROLL) != 0) {
        return false;
    }
    const ListGeometry g = geometry();
    // The bar appears when there are more rows than whole ones in view; a list that just fits has
    // none.
    return g.count > g.rowsPerPage();
}

ListScrollBar ListView::scrollBar() {
    const ListGeometry g = geometry();
    return ListScrollBar(scrollBarRect(), g.count, g.rowsPerPage(), g.topIndex);
}

RECT ListView::scrollBarRect() {
    RECT client{};
    GetClientRect(window(), &client);
    const ListGeometry g = geometry();
    // The strip starts below the column header, so the header keeps the full width of the client.
    return {client.right - GetSystemMetrics(SM_CXVSCROLL), g.headerHeight, client.right, client.bottom};
}

void ListView::invalidateRow(int index) {
    if (!model_.valid(index)) {
        return;
    }
    RECT client{};
    GetClientRect(window(), &client);
    RECT r = geometry().bounds(index);
    // The row's own bounds may be narrower or wider than the window, so the strip is stretched to
    // the client's full width.
    r.left = 0;
    r.right = client.right;
    InvalidateRect(window(), &r, TRUE);
}

void ListView::notifyItemChanged(int index, UINT oldState, UINT newState, UINT changed) {
    NMLISTVIEW change{};
    change.iItem = index;
    change.uOldState = oldState;
    change.uNewState = newState;
    change.uChanged = changed;
    // The row may be gone by now if a handler deleted it; its item data is then reported as 0.
    change.lParam = model_.valid(index) ? model_.row(index).param : 0;
    notify(LVN_ITEMCHANGED, change.hdr);
}

void ListView::notifyActivate(UINT code, int index, POINT point) {
    NMITEMACTIVATE activate{};
    activate.iItem = index;
    activate.ptAction = point;
    activate.lParam = model_.valid(index) ? model_.row(index).param : 0;
    notify(code, activate.hdr);
}

bool ListView::changeState(int index, UINT state, UINT mask) {
    // Callers must pass a valid index. This reference is good up to the LVN_ITEMCHANGING
    // notification, whose handler may add or remove rows; after that the row is looked up again.
    ListRow& row = model_.row(index);
    const UINT old = row.state;
    // Bits outside the mask are kept. Old 0x2001 with state 0x0002 and mask 0x0003 gives 0x2002:
    // focus goes, selection comes and the check box image stays.
    const UINT updated = (old & ~mask) | (state & mask);
    // Setting a state that is already there sends no notification, which keeps a parent that sets
    // state from its own handler from looping.
    if (updated == old) {
        return false;
    }
    NMLISTVIEW changing{};
    changing.iItem = index;
    changing.uOldState = old;
    changing.uNewState = updated;
    changing.uChanged = LVIF_STATE;
    changing.lParam = row.param;
    // A non-zero answer refuses the change. The index is tested as well, since the handler may
    // have deleted the row.
    if (notify(LVN_ITEMCHANGING, changing.hdr) != 0 || !model_.valid(index)) {
        return false;
    }
    model_.row(index).state = updated;
    invalidateRow(index);
    notifyItemChanged(index, old, updated, LVIF_STATE);
    return true;
}

BOOL ListView::setState(int index, UINT state, UINT mask) {
    // An index of -1 applies the change to each row in turn, with the usual notifications for
    // each.
    if (index == -1) {
        for (int i = 0; i < model_.count(); ++i) {
            setState(i, state, mask);
        }
        return TRUE;
    }
    if (!model_.valid(index)) {
        return FALSE;
    }
    // One row at most is focused; in a single-selection list one at most is selected.
    UINT exclusive = 0;
    if ((mask & state & LVIS_FOCUSED) != 0) {
        exclusive |= LVIS_FOCUSED;
    }
    if ((mask & state & LVIS_SELECTED) != 0 && (style() & LVS_SINGLESEL) != 0) {
        exclusive |= LVIS_SELECTED;
    }
    // The other rows give up the state before this one takes it, so the parent does not see two
    // focused rows during the move. The handlers run inside this loop, which is why the count is
    // read on each pass and the index is tested once more below.
    if (exclusive != 0) {
        for (int i = 0; i < model_.count(); ++i) {
            if (i != index && (model_.row(i).state & exclusive) != 0) {
                changeState(i, 0, exclusive);
            }
        }
    }
    if (model_.valid(index)) {
        changeState(index, state, mask);
        if ((mask & state & LVIS_SELECTED) != 0) {
            selectionMark_ = index;
        }
    }
    return TRUE;
}

// Leaves the given row as the one selected and focused. An invalid index such as -1 just clears
// both states everywhere, which is how a tap on empty space is handled. A row that carries both
// bits is cleared in one change, so its parent hears of it once.
void ListView::selectOnly(int index) {
    for (int i = 0; i < model_.count(); ++i) {
        if (i != index && (model_.row(i).state & (LVIS_SELECTED | LVIS_FOCUSED)) != 0) {
            changeState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    if (model_.valid(index)) {
        changeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        selectionMark_ = index;
    }
}

int ListView::insertItem(const LVITEMW& item) {
    ListRow row;
    if ((item.mask & LVIF_TEXT) != 0) {
        row.text = textOf(item.pszText);
    }
    if ((item.mask & LVIF_IMAGE) != 0) {
        row.image = item.iImage;
    }
    if ((item.mask & LVIF_PARAM) != 0) {
        row.param = item.lParam;
    }
    if ((item.mask & LVIF_STATE) != 0) {
        row.state = item.state & item.stateMask;
    }
    // With check boxes on, a row inserted without a state image starts with an empty box.
    if (checkBoxes() && stateImageOf(row.state) == 0) {
        row.state |= INDEXTOSTATEIMAGEMASK(1);
    }
    // A row is created through its first column; the other columns are filled afterwards with
    // setItem().
    if (item.iSubItem != 0) {
        return -1;
    }
    // In a sorted list the place follows from the text and not from the requested index, so
    // callers must use the returned position. It is worked out before the row is moved into the
    // model, which would empty row.text.
    const int position = model_.insertPosition(item.iItem, row.text, sortOrder());
    model_.insert(position, std::move(row));
    if (position <= topIndex_ && topIndex_ > 0 && position < topIndex_) {
        // A row put in above the view pushes the rest down, so the top index moves too and the
        // same rows stay in sight. With top 5, an insert at 2 makes it 6, while an insert at 5
        // leaves it and shows the new row first.
        ++topIndex_;
    }
    InvalidateRect(window(), nullptr, TRUE);
    NMLISTVIEW inserted{};
    inserted.iItem = position;
    inserted.lParam = model_.row(position).param;
    notify(LVN_INSERTITEM, inserted.hdr);
    return position;
}

BOOL ListView::setItem(const LVITEMW& item) {
    if (!model_.valid(item.iItem)) {
        return FALSE;
    }
    ListRow& row = model_.row(item.iItem);
    if (item.iSubItem > 0) {
        if ((item.mask & LVIF_TEXT) == 0) {
            return FALSE;
        }
        // Column 0 is the row's own text, so column n is kept at subItems[n - 1]. Setting column 3
        // on a fresh row grows the list to 3 entries, the first two empty.
        if (row.subItems.size() < static_cast<size_t>(item.iSubItem)) {
            row.subItems.resize(static_cast<size_t>(item.iSubItem));
        }
        row.subItems[static_cast<size_t>(item.iSubItem - 1)] = textOf(item.pszText);
        invalidateRow(item.iItem);
        return TRUE;
    }
    UINT changed = 0;
    if ((item.mask & LVIF_TEXT) != 0) {
        row.text = textOf(item.pszText);
        changed |= LVIF_TEXT;
    }
    if ((item.mask & LVIF_IMAGE) != 0) {
        row.image = item.iImage;
        changed |= LVIF_IMAGE;
    }
    if ((item.mask & LVIF_PARAM) != 0) {
        row.param = item.lParam;
        changed |= LVIF_PARAM;
    }
    // Text, image and item data are reported together in one notification. State follows
    // separately, because setState() must ask the parent and keep focus and selection exclusive.
    if (changed != 0) {
        invalidateRow(item.iItem);
        notifyItemChanged(item.iItem, 0, 0, changed);
    }
    if ((item.mask & LVIF_STATE) != 0) {
        setState(item.iItem, item.state, item.stateMask);
    }
    return TRUE;
}

BOOL ListView::getItem(LVITEMW& item) const {
    if (!model_.valid(item.iItem)) {
        return FALSE;
    }
    const ListRow& row = model_.row(item.iItem);
    if ((item.mask & LVIF_TEXT) != 0) {
        const size_t sub = static_cast<size_t>(std::max(0, item.iSubItem));
        const std::u16string empty;
        const std::u16string& text =
            sub == 0 ? row.text : (sub <= row.subItems.size() ? row.subItems[sub - 1] : empty);
        copyText(text, item.pszText, item.cchTextMax);
    }
    if ((item.mask & LVIF_IMAGE) != 0) {
        item.iImage = row.image;
    }
    if ((item.mask & LVIF_PARAM) != 0) {
        item.lParam = row.param;
    }
    if ((item.mask & LVIF_STATE) != 0) {
        item.state = row.state & item.stateMask;
    }
    if ((item.mask & LVIF_INDENT) != 0) {
        item.iIndent = 0;
    }
    return TRUE;
}

BOOL ListView::deleteItem(int index) {
    if (!model_.valid(index)) {
        return FALSE;
    }
    NMLISTVIEW deleted{};
    deleted.iItem = index;
    deleted.lParam = model_.row(index).param;
    // Sent while the row still exists, so the parent can read it and free what its item data
    // refers to. The handler may itself delete rows, hence the second test before erasing.
    notify(LVN_DELETEITEM, deleted.hdr);
    if (!model_.valid(index)) {
        return FALSE;
    }
    model_.erase(index);
    if (selectionMark_ >= model_.count()) {
        selectionMark_ = -1;
    }
    // Fewer rows may leave the old top index past the last full page; scrolling to the same index
    // clamps it again.
    scrollTo(topIndex_);
    InvalidateRect(window(), nullptr, TRUE);
    return TRUE;
}

BOOL ListView::deleteAll() {
    NMLISTVIEW all{};
    all.iItem = -1;
    // A non-zero answer asks not to hear of each row.
    const bool eachRow = notify(LVN_DELETEALLITEMS, all.hdr) == 0;
    if (eachRow) {
        // Rows leave from the front, one for each notification, so a handler that asks for the
        // count sees the true remainder. If the handler has emptied the list itself, the inner
        // test avoids erasing from nothing.
        while (model_.count() > 0) {
            NMLISTVIEW deleted{};
            deleted.iItem = 0;
            deleted.lParam = model_.row(0).param;
            notify(LVN_DELETEITEM, deleted.hdr);
            if (model_.count() > 0) {
                model_.erase(0);
            }
        }
    }
    model_.clear();
    topIndex_ = 0;
    selectionMark_ = -1;
    InvalidateRect(window(), nullptr, TRUE);
    return TRUE;
}

BOOL ListView::sortItems(PFNLVCOMPARE compare, LPARAM data) {
    if (compare == nullptr) {
        return FALSE;
    }
    // A copy is sorted because the comparison is the caller's code and may query the list
    // meanwhile, which needs the model whole.
    std::vector<ListRow> rows = model_.rows();
    // The comparison gets the two rows' item data, not their indexes. Rows that compare equal keep
    // their order. State belongs to the row, so selection and focus travel with it, while the top
    // index stays as it is.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ListRow& a, const ListRow& b) { return compare(a.param, b.param, data) < 0; });
    model_.rows() = std::move(rows);
    InvalidateRect(window(), nullptr, TRUE);
    return TRUE;
}

void ListView::scrollTo(int top) {
    const ListGeometry g = geometry();
    // With 20 rows and 8 to a page the last top row is 12. A page of 0, in a very low window,
    // counts as 1, so the last row can still be reached.
    const int maxTop = std::max(0, g.count - std::max(1, g.rowsPerPage()));
    const int clamped = std::clamp(top, 0, maxTop);
    if (clamped != topIndex_) {
        topIndex_ = clamped;
        InvalidateRect(window(), nullptr, TRUE);
    }
}

void ListView::ensureVisible(int index) {
    if (model_.valid(index)) {
        scrollTo(geometry().topToShow(index));
    }
}

void ListView::onButtonDown(POINT point, bool doubleClick) {
    // Focus is taken when it is not already here, so repeated taps do not send NM_SETFOCUS again.
    if (GetFocus() != window()) {
        SetFocus(window());
    }
    // The bar lies over the right end of the rows, so it is tested first; a tap on it must not
    // change the selection. Double taps take the same path, so quick taps on an arrow each scroll
    // one row.
    if (scrollBarShown()) {
        const ListScrollBar bar = scrollBar();
        const ScrollPart part = bar.hit(point);
        if (part != ScrollPart::Nowhere) {
            switch (part) {
            case ScrollPart::LineUp:
                onScroll(SB_LINEUP);
                break;
            case ScrollPart::LineDown:
                onScroll(SB_LINEDOWN);
                break;
            case ScrollPart::PageUp:
                onScroll(SB_PAGEUP);
                break;
            case ScrollPart::PageDown:
                onScroll(SB_PAGEDOWN);
                break;
            default:
                // The thumb follows the stylus, held where it was taken.
                thumbGrip_ = point.y - bar.thumb().top;
                SetCapture(window());
                break;
            }
            return;
        }
    }
    UINT flags = 0;
    const int index = geometry().hitTest(point, flags);
    if (index >= 0) {
        selectOnly(index);
        ensureVisible(index);
    } else {
        // A tap beside the rows clears selection and focus. The click codes below are still sent,
        // with index -1.
        selectOnly(-1);
    }
    if (doubleClick) {
        notifyActivate(NM_DBLCLK, index, point);
        return;
    }
    // A recognised hold asks the parent for a context menu and ends the tap: no box is toggled and
    // no NM_CLICK follows. The row is selected already, so the menu can act on the selection.
    if (recognizeHold(window(), point) == GN_CONTEXTMENU) {
        NMRGINFO hold{};
        hold.ptAction = point;
        // The parent places its menu on the screen, so the point is converted from client
        // coordinates.
        ClientToScreen(window(), &hold.ptAction);
        hold.dwItemSpec = static_cast<DWORD>(index);
        notify(GN_CONTEXTMENU, hold.hdr);
        return;
    }
    // The index is tested again because the selection notifications above may have removed the
    // row.
    if (index >= 0 && flags == LVHT_ONITEMSTATEIMAGE && checkBoxes() && model_.valid(index)) {
        const int image = stateImageOf(model_.row(index).state);
        // Image 2 goes back to 1 and other images become 2. This comes before NM_CLICK, so a
        // parent that reads the box in its click handler sees the new state.
        changeState(index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    }
    notifyActivate(NM_CLICK, index, point);
}

LRESULT ListView::onKeyDown(UINT key) {
    NMLVKEYDOWN down{};
    down.wVKey = static_cast<WORD>(key);
    notify(LVN_KEYDOWN, down.hdr);
    // Looked up after LVN_KEYDOWN, whose handler may have moved the focus or changed the rows.
    const int focused = model_.next(-1, LVNI_FOCUSED);
    int target = -1;
    switch (key) {
    case VK_UP:
        target = focused < 0 ? 0 : std::max(0, focused - 1);
        break;
    case VK_DOWN:
        // In an empty list the target is 0, and End gives -1; both fail the validity test below,
        // so the key does nothing.
        target = focused < 0 ? 0 : std::min(model_.count() - 1, focused + 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = model_.count() - 1;
        break;
    case VK_PRIOR:
        target = std::max(0, focused - std::max(1, geometry().rowsPerPage()));
        break;
    case VK_NEXT:
        // Keeps to the last row: focus 15 with a page of 8 in 20 rows goes to 19. Without a
        // focused row, -1 + 8 lands on row 7, the last of the first page.
        target = std::min(model_.count() - 1, focused + std::max(1, geometry().rowsPerPage()));
        break;
    case VK_RETURN:
        notify(NM_RETURN);
        return 0;
    case VK_SPACE:
        if (checkBoxes() && model_.valid(focused)) {
            const int image = stateImageOf(model_.row(focused).state);
            changeState(focused, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        }
        return 0;
    default:
        return 0;
    }
    if (model_.valid(target)) {
        selectOnly(target);
        ensureVisible(target);
    }
    return 0;
}

void ListView::onScroll(WORD code) {
    const int page = std::max(1, geometry().rowsPerPage());
    switch (code) {
    case SB_LINEUP:
        scrollTo(topIndex_ - 1);
        break;
    case SB_LINEDOWN:
        scrollTo(topIndex_ + 1);
        break;
    case SB_PAGEUP:
        scrollTo(topIndex_ - page);
        break;
    case SB_PAGEDOWN:
        scrollTo(topIndex_ + page);
        break;
    case SB_TOP:
        scrollTo(0);
        break;
    case SB_BOTTOM:
        // One past any possible top row; scrollTo() brings it back to the last full page.
        scrollTo(model_.count());
        break;
    default:
        break;
    }
}

LRESULT ListView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto drawn = handleDrawing(message, wParam, lParam)) {
        return *drawn;
    }
    switch (message) {
    case WM_DESTROY:
        // The rows go with the window, and the parent hears of them as for LVM_DELETEALLITEMS, so
        // that it can free what their item data holds.
        if (model_.count() > 0) {
            deleteAll();
        }
        return byDefault(message, wParam, lParam);
    case WM_SETREDRAW:
        redraw_ = wParam != 0;
        byDefault(message, wParam, lParam);
        // The whole list is repainted once drawing is turned on again, to show what changed in the
        // meantime.
        if (redraw_) {
            InvalidateRect(window(), nullptr, TRUE);
        }
        return 0;
    case WM_SIZE:
        // A taller window can leave blank space under the last row. With 20 rows and top 12,
        // growing from 8 to 12 rows a page pulls the top back to 8.
        scrollTo(topIndex_);
        InvalidateRect(window(), nullptr, TRUE);
        return byDefault(message, wParam, lParam);
    case WM_SETFOCUS:
        focused_ = true;
        InvalidateRect(window(), nullptr, FALSE);
        notify(NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        InvalidateRect(window(), nullptr, FALSE);
        notify(NM_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        onButtonDown(pointOf(lParam), false);
        return 0;
    case WM_LBUTTONDBLCLK:
        onButtonDown(pointOf(lParam), true);
        return 0;
    case WM_MOUSEMOVE:
        if (thumbGrip_ >= 0) {
            // A grip of 0 or more marks a drag in progress. It is the distance from the thumb's
            // top to the stylus: taken 6 pixels down and moved to y 66, the thumb's top belongs at
            // 60.
            scrollTo(scrollBar().topForThumbAt(pointOf(lParam).y - thumbGrip_));
        }
        return 0;
    case WM_LBUTTONUP:
        if (thumbGrip_ >= 0 && GetCapture() == window()) {
            ReleaseCapture();
        }
        thumbGrip_ = -1;
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the drag ends here without a button release.
        thumbGrip_ = -1;
        return 0;
    case WM_KEYDOWN:
        return onKeyDown(static_cast<UINT>(wParam));
    case WM_VSCROLL:
        onScroll(LOWORD(wParam));
        return 0;

    case LVM_GETITEMCOUNT:
        return model_.count();
    case LVM_SETITEMCOUNT:
        return TRUE;
    case LVM_INSERTITEMW:
        return lParam == 0 ? -1 : insertItem(*reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return lParam == 0 ? FALSE : setItem(*reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW:
        return lParam == 0 ? FALSE : getItem(*reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        return item == nullptr ? FALSE : setState(static_cast<int>(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return model_.valid(static_cast<int>(wParam)) ? model_.row(static_cast<int>(wParam)).state & lParam
                                                      : 0;
    case LVM_SETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (item == nullptr) {
            return FALSE;
        }
        // A copy takes the index and mask, so the caller's structure is left as it was; the
        // message carries the row in wParam, not in iItem.
        LVITEMW text = *item;
        text.iItem = static_cast<int>(wParam);
        text.mask = LVIF_TEXT;
        return setItem(text);
    }
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (item == nullptr) {
            return 0;
        }
        LVITEMW text = *item;
        text.iItem = static_cast<int>(wParam);
        text.mask = LVIF_TEXT;
        if (!getItem(text) || text.pszText == nullptr) {
            return 0;
        }
        // Counts what reached the caller's buffer, so the answer is the length after any cut and
        // not that of the stored text.
        int length = 0;
        while (text.pszText[length] != 0) {
            ++length;
        }
        return length;
    }
    case LVM_DELETEITEM:
        return deleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return deleteAll();
    case LVM_GETNEXTITEM:
        return model_.next(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
        return model_.selectedCount();
    case LVM_GETSELECTIONMARK:
        return selectionMark_;
    case LVM_SETSELECTIONMARK: {
        const int old = selectionMark_;
        selectionMark_ = static_cast<int>(lParam);
        return old;
    }
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const int index = static_cast<int>(wParam);
        if (rect == nullptr || !model_.valid(index)) {
            return FALSE;
        }
        *rect = geometry().rect(index, rect->left);
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr) {
            return -1;
        }
        info->iItem = geometry().hitTest(info->pt, info->flags);
        info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        ensureVisible(static_cast<int>(wParam));
        return model_.valid(static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_SCROLL:
        // The distance comes in pixels and is turned into whole rows, dropping the rest: 40 pixels
        // with rows 16 high scroll by 2. The horizontal distance in wParam is not used.
        scrollTo(topIndex_ + static_cast<int>(lParam) / std::max(1, geometry().rowHeight));
        return TRUE;
    case LVM_GETTOPINDEX:
        return topIndex_;
    case LVM_GETCOUNTPERPAGE:
        return geometry().rowsPerPage();
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    case LVM_SORTITEMS:
        // The comparison comes in lParam and the caller's value for it in wParam, the reverse of
        // sortItems()'s own order.
        return sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));

    case LVM_INSERTCOLUMNW: {
        const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (column == nullptr) {
            return -1;
        }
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
        // An index past the end appends: 9 with three columns gives position 3, which is also the
        // answer.
        const int position = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(model_.columns.size()));
        model_.columns.insert(model_.columns.begin() + position, std::move(added));
        InvalidateRect(window(), nullptr, TRUE);
        return position;
    }
    case LVM_DELETECOLUMN:
        if (wParam >= model_.columns.size()) {
            return FALSE;
        }
        model_.columns.erase(model_.columns.begin() + static_cast<long>(wParam));
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNW: {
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
    case LVM_SETCOLUMNW: {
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
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return wParam < model_.columns.size() ? model_.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (wParam >= model_.columns.size()) {
            return FALSE;
        }
        // The width is a signed 16-bit value; read unsigned, the negative automatic codes would
        // look like huge widths.
        int width = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            RECT client{};
            GetClientRect(window(), &client);
            int others = 0;
            for (size_t i = 0; i < model_.columns.size(); ++i) {
                others += i == wParam ? 0 : model_.columns[i].width;
            }
            // Both automatic codes give the column what the others leave and do not measure the
            // text: client width 240 with others of 60 and 80 gives 100.
            width = std::max(0, static_cast<int>(client.right) - others);
        }
        model_.columns[wParam].width = std::max(0, width);
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    }

    case LVM_SETIMAGELIST: {
        HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
        HIMAGELIST* slot = wParam == LVSIL_SMALL ? &small_ : wParam == LVSIL_STATE ? &state_ : &normal_;
        HIMAGELIST old = *slot;
        *slot = list;
        InvalidateRect(window(), nullptr, TRUE);
        // The previous list is handed back and not destroyed, so it is then the caller's to free.
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL   ? small_
                                         : wParam == LVSIL_STATE ? state_
                                                                 : normal_);
    case LVM_SETBKCOLOR:
        background_ = static_cast<COLORREF>(lParam);
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    case LVM_GETBKCOLOR:
        return background_;
    case LVM_SETTEXTCOLOR:
        text_ = static_cast<COLORREF>(lParam);
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return text_;
    case LVM_SETTEXTBKCOLOR:
        textBack_ = static_cast<COLORREF>(lParam);
        InvalidateRect(window(), nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return textBack_;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = extended_;
        // A mask of 0 means all bits are replaced; otherwise those outside the mask are kept.
        const DWORD mask = wParam == 0 ? 0xFFFFFFFF : static_cast<DWORD>(wParam);
        extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // Rows inserted before check boxes were turned on have no state image yet and get the
        // empty box here. The state is written directly, so the parent is not notified for each
        // row.
        if ((extended_ & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
            for (ListRow& row : model_.rows()) {
                if (stateImageOf(row.state) == 0) {
                    row.state |= INDEXTOSTATEIMAGEMASK(1);
                }
            }
        }
        InvalidateRect(window(), nullptr, TRUE);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return extended_;
    default:
        return byDefault(message, wParam, lParam);
    }
}

std::u16string ListView::rowLine(int index) const {
    const ListRow& row = model_.row(index);
    char fields[96];
    // The fixed words, two numbers of up to 11 characters and an image number of up to 2 come to
    // at most 70 characters, so the buffer holds them. The row's text can be of any length and is
    // joined on outside it.
    const int n =
        std::snprintf(fields, sizeof(fields), "[%d] image %d state image %d%s%s text \"", index, row.image,
                      stateImageOf(row.state), (row.state & LVIS_SELECTED) ? " selected" : "",
                      (row.state & LVIS_FOCUSED) ? " focused" : "");
    return std::u16string(fields, fields + n) + row.text + u"\"";
}

std::u16string ListView::countLine() const {
    char head[32];
    const int length = std::snprintf(head, sizeof(head), "rows %d", model_.count());
    return std::u16string(head, head + length);
}

// Puts the count and the rows on one line, separated by semicolons; dump() writes the same pieces
// one to a line and appends to what the caller has.
std::u16string ListView::describe() const {
    std::u16string text = countLine();
    for (int i = 0; i < model_.count(); ++i) {
        text += u"; " + rowLine(i);
    }
    return text;
}

void ListView::dump(std::u16string& out) const {
    out += countLine() + u"\n";
    for (int i = 0; i < model_.count(); ++i) {
        out += rowLine(i) + u"\n";
    }
}

void registerListView() {
    // Without CS_DBLCLKS a second quick tap would arrive as another plain press, and NM_DBLCLK
    // would not be sent.
    registerControlClass<ListView>(WC_LISTVIEWW, CS_DBLCLKS);
}

} // namespace controls
