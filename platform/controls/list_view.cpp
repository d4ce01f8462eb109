/*
 * Runs a report-view list over a ListModel of rows and columns. Sizes and positions come from a
 * ListGeometry built afresh on each request, so hit tests and scrolling follow the current font,
 * images and topIndex_. Taps, keys and state messages end in changeState, which asks the parent
 * first and tells it afterwards; scroll requests end in scrollTo, which keeps topIndex_ in range.
 * Notifications are sent in the middle of these steps and a handler may delete rows, so an index
 * is checked again after one, and a row reference must not be kept across one.
 */
#include "controls/list_view.h"

#include <algorithm>
#include <cstdio>

#include "controls/common_controls.h"
#include "controls/paint_tools.h"

namespace controls {

namespace {

// The halves are read as signed because a captured stylus can leave the window: a low word of
// 0xFFF6 is x = -10, not 65526.
POINT pointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

} // namespace

ListView::ListView(HWND window, const CREATESTRUCTW&)
    : TextControl(window), background_(GetSysColor(COLOR_WINDOW)), text_(GetSysColor(COLOR_WINDOWTEXT)),
      textBack_(GetSysColor(COLOR_WINDOW)) {}

ListView::~ListView() {
    // Shared lists stay their giver's; the style counts as it is when the view goes.
    if ((style() & LVS_SHAREIMAGELISTS) != 0) {
        // Letting go of the handles here keeps the owning members from destroying them when they
        // are destructed after this body.
        for (winlib::OwnedImageList* list : {&small_, &state_, &normal_}) {
            list->release();
        }
    }
}

// Ascending wins when both style bits are set.
SortOrder ListView::sortOrder() const {
    if ((style() & LVS_SORTASCENDING) != 0) {
        return SortOrder::Ascending;
    }
    return (style() & LVS_SORTDESCENDING) != 0 ? SortOrder::Descending : SortOrder::None;
}

// Collects the measurements that the layout arithmetic works from. It is not const because the
// first call for an owner-drawn list asks the parent for the row height and remembers the answer.
ListGeometry ListView::geometry() {
    ListGeometry g;
    RECT client{};
    GetClientRect(window(), &client);
    g.clientHeight = client.bottom;
    g.count = model_.count();
    g.topIndex = topIndex_;

    // Stands in for the font's height when no device context can be had.
    int fontHeight = 13;
    if (const winlib::ClientDC dc(window()); dc) {
        const winlib::SelectedObject selected(dc.get(), fontOr(font()));
        fontHeight = textHeight(dc.get());
    }
    int iconHeight = 0;
    int w = 0;
    int h = 0;
    if (small_.get() != nullptr && ImageList_GetIconSize(small_.get(), &w, &h)) {
        g.iconWidth = w;
        iconHeight = h;
    }
    // A state image list takes precedence over the check box size; the system's small icon size
    // serves when check boxes are on without such a list.
    if (state_.get() != nullptr && ImageList_GetIconSize(state_.get(), &w, &h)) {
        g.stateWidth = w;
        iconHeight = std::max(iconHeight, h);
    } else if (checkBoxes()) {
        g.stateWidth = GetSystemMetrics(SM_CXSMICON);
        iconHeight = std::max(iconHeight, GetSystemMetrics(SM_CYSMICON));
    }
    // The taller of text and pictures decides: a 13 pixel font gives 15, so 16 pixel icons make
    // the row 16.
    g.rowHeight = std::max(fontHeight + 2, iconHeight);
    if ((style() & LVS_OWNERDRAWFIXED) != 0) {
        // Asked once, until fontChanged clears the flag. The flag is set before the message goes
        // out, so a parent that calls back into the list while answering does not start a second
        // question.
        if (!measured_) {
            // The parent (or the control's superclass, through reflection) chooses the row height.
            measured_ = true;
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_LISTVIEW;
            measure.CtlID = static_cast<UINT>(id());
            // The height worked out so far is offered as the default, so a parent that leaves the
            // structure alone keeps it.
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

// The bar shows once the rows outnumber the whole rows in view: with 10 to a page, 10 rows need
// none and 11 do.
bool ListView::scrollBarShown() {
    if ((style() & LVS_NOSCROLL) != 0) {
        return false;
    }
    const ListGeometry g = geometry();
    return g.count > g.rowsPerPage();
}

ListScrollBar ListView::scrollBar() {
    const ListGeometry g = geometry();
    return ListScrollBar(scrollBarRect(), g.count, g.rowsPerPage(), g.topIndex);
}

// The strip starts below the column header, so the header keeps the full width.
RECT ListView::scrollBarRect() {
    RECT client{};
    GetClientRect(window(), &client);
    const ListGeometry g = geometry();
    return {client.right - GetSystemMetrics(SM_CXVSCROLL), g.headerHeight, client.right, client.bottom};
}

// Widens the row's bounds to the whole client width, so that the repaint is not limited to the
// columns.
void ListView::invalidateRow(int index) {
    if (!model_.valid(index)) {
        return;
    }
    RECT client{};
    GetClientRect(window(), &client);
    RECT r = geometry().bounds(index);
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
    change.lParam = model_.valid(index) ? model_.row(index).param : 0;
    notify(LVN_ITEMCHANGED, change.hdr);
}

// The index may be -1 for a tap beside the rows; the item data sent is then 0.
void ListView::notifyActivate(UINT code, int index, POINT point) {
    NMITEMACTIVATE activate{};
    activate.iItem = index;
    activate.ptAction = point;
    activate.lParam = model_.valid(index) ? model_.row(index).param : 0;
    notify(code, activate.hdr);
}

// Needs a valid index. Bits outside the mask are kept: old state 1 (focused) with state 2
// (selected) and mask 3 becomes 2, while mask 2 would give 3. Returns false when nothing changes
// or the parent refuses, and no LVN_ITEMCHANGED is sent then.
bool ListView::changeState(int index, UINT state, UINT mask) {
    ListRow& row = model_.row(index);
    const UINT old = row.state;
    const UINT updated = (old & ~mask) | (state & mask);
    if (updated == old) {
        return false;
    }
    NMLISTVIEW changing{};
    changing.iItem = index;
    changing.uOldState = old;
    changing.uNewState = updated;
    changing.uChanged = LVIF_STATE;
    changing.lParam = row.param;
    // A non-zero answer refuses the change. The handler may also have removed rows, which is why
    // the row is looked up again below instead of through the reference taken above.
    if (notify(LVN_ITEMCHANGING, changing.hdr) != 0 || !model_.valid(index)) {
        return false;
    }
    model_.row(index).state = updated;
    invalidateRow(index);
    notifyItemChanged(index, old, updated, LVIF_STATE);
    return true;
}

BOOL ListView::setState(int index, UINT state, UINT mask) {
    // -1 stands for every row; the count is read on each pass because the notifications may
    // shorten the list.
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
    // Only bits being switched on matter here: clearing focus or selection on one row leaves the
    // others alone.
    if ((mask & state & LVIS_FOCUSED) != 0) {
        exclusive |= LVIS_FOCUSED;
    }
    if ((mask & state & LVIS_SELECTED) != 0 && (style() & LVS_SINGLESEL) != 0) {
        exclusive |= LVIS_SELECTED;
    }
    if (exclusive != 0) {
        for (int i = 0; i < model_.count(); ++i) {
            if (i != index && (model_.row(i).state & exclusive) != 0) {
                changeState(i, 0, exclusive);
            }
        }
    }
    // Clearing the other rows sent notifications, so the row may be gone by now.
    if (model_.valid(index)) {
        changeState(index, state, mask);
        if ((mask & state & LVIS_SELECTED) != 0) {
            selectionMark_ = index;
        }
    }
    return TRUE;
}

// Takes selection and focus from the other rows before giving both to this one, in
// multiple-selection lists too. With -1 no row is excepted and none gains them, which is how a tap
// on empty space clears the list.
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

// Builds the row from the fields the mask names and returns the position it got, which the sort
// style may make different from the one asked for. Sub-items cannot be inserted and give -1; their
// text is set on an existing row by setItem.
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
    // State image 1 is the unchecked box; a row given its own state image keeps it.
    if (checkBoxes() && stateImageOf(row.state) == 0) {
        row.state |= INDEXTOSTATEIMAGEMASK(1);
    }
    if (item.iSubItem != 0) {
        return -1;
    }
    const int position = model_.insertPosition(item.iItem, row.text, sortOrder());
    model_.insert(position, std::move(row));
    // A row inserted above the view pushes the visible ones down, so the top moves along: with top
    // 5, inserting at 3 makes it 6 and the same rows stay in view. Inserting at 5 leaves the top,
    // and the new row appears there.
    if (position <= topIndex_ && topIndex_ > 0 && position < topIndex_) {
        ++topIndex_;
    }
    redraw();
    // Sent once the row is in the model, so a handler can already query it. The item data is read
    // from the model because the local row has been moved from.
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
    // Sub-items hold nothing but text, and number 1 lies at index 0. Setting number 3 on a row
    // without any grows the vector to three and leaves the first two empty.
    if (item.iSubItem > 0) {
        if ((item.mask & LVIF_TEXT) == 0) {
            return FALSE;
        }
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
    if (changed != 0) {
        invalidateRow(item.iItem);
        notifyItemChanged(item.iItem, 0, 0, changed);
    }
    // State goes through setState, for its exclusivity rules and its own notifications. It comes
    // last because setState checks the index again after the notification above.
    if ((item.mask & LVIF_STATE) != 0) {
        setState(item.iItem, item.state, item.stateMask);
    }
    return TRUE;
}

// Fills the fields the mask names. A sub-item the row has no text for reads as empty rather than
// failing.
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
    // The parent hears of the row while it still exists, so that it can use the item data; if its
    // handler shortened the list past this index, nothing more is erased.
    NMLISTVIEW deleted{};
    deleted.iItem = index;
    deleted.lParam = model_.row(index).param;
    notify(LVN_DELETEITEM, deleted.hdr);
    if (!model_.valid(index)) {
        return FALSE;
    }
    model_.erase(index);
    if (selectionMark_ >= model_.count()) {
        selectionMark_ = -1;
    }
    // With fewer rows the old top may lie too far down. The redraw that follows is still needed,
    // as scrollTo repaints only when the top changes.
    scrollTo(topIndex_);
    redraw();
    return TRUE;
}

BOOL ListView::deleteAll() {
    NMLISTVIEW all{};
    all.iItem = -1;
    // A non-zero answer asks not to hear of each row.
    const bool eachRow = notify(LVN_DELETEALLITEMS, all.hdr) == 0;
    if (eachRow) {
        // Takes the first row each time, telling the parent before erasing it. The second count
        // check covers a handler that emptied the list itself.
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
    redraw();
    return TRUE;
}

// The callback receives the two rows' item data, not their indexes. Equal rows keep their order,
// and selection, focus and checks travel with the rows because they are part of them.
BOOL ListView::sortItems(PFNLVCOMPARE compare, LPARAM data) {
    if (compare == nullptr) {
        return FALSE;
    }
    // Sorting a copy leaves the model whole while the callback runs, so a callback that queries
    // the list sees the old order.
    std::vector<ListRow> rows = model_.rows();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ListRow& a, const ListRow& b) { return compare(a.param, b.param, data) < 0; });
    model_.rows() = std::move(rows);
    redraw();
    return TRUE;
}

// Clamps so that the last page stays full: 20 rows with 8 to a page allow tops 0 to 12. A window
// too short for one whole row counts as a page of one, which keeps the last row reachable.
void ListView::scrollTo(int top) {
    const ListGeometry g = geometry();
    const int maxTop = std::max(0, g.count - std::max(1, g.rowsPerPage()));
    const int clamped = std::clamp(top, 0, maxTop);
    if (clamped != topIndex_) {
        topIndex_ = clamped;
        redraw();
    }
}

void ListView::ensureVisible(int index) {
    if (model_.valid(index)) {
        scrollTo(geometry().topToShow(index));
    }
}

// The bar is tried first because it lies over the right end of the rows. A double tap on it
// scrolls again.
LRESULT ListView::onLButtonDown(UINT message, WPARAM, LPARAM lParam) {
    const POINT point = pointOf(lParam);
    if (!tapScrollBar(point)) {
        tapRow(point, message == WM_LBUTTONDBLCLK);
    }
    return 0;
}

bool ListView::tapScrollBar(POINT point) {
    if (scrollBarShown()) {
        const ListScrollBar bar = scrollBar();
        const ScrollPart part = bar.hit(point);
        if (part != ScrollPart::Nowhere) {
            switch (part) {
            case ScrollPart::LineUp:
                scrollBy(SB_LINEUP);
                break;
            case ScrollPart::LineDown:
                scrollBy(SB_LINEDOWN);
                break;
            case ScrollPart::PageUp:
                scrollBy(SB_PAGEUP);
                break;
            case ScrollPart::PageDown:
                scrollBy(SB_PAGEDOWN);
                break;
            // Only the thumb is left here. With its top at 40 and a tap at 47 the grip is 7, and a
            // later move to 60 places the top at 53.
            default:
                // The thumb follows the stylus, held where it was taken.
                thumbGrip_ = point.y - bar.thumb().top;
                SetCapture(window());
                break;
            }
            return true;
        }
    }
    return false;
}

// Selects before anything is reported, so the parent's handlers find the tapped row selected. A
// double tap or a hold ends here without NM_CLICK and without toggling a check box.
void ListView::tapRow(POINT point, bool doubleClick) {
    UINT flags = 0;
    const int index = geometry().hitTest(point, flags);
    if (index >= 0) {
        selectOnly(index);
        ensureVisible(index);
    } else {
        selectOnly(-1);
    }
    if (doubleClick) {
        notifyActivate(NM_DBLCLK, index, point);
        return;
    }
    if (recognizeHold(window(), point) == GN_CONTEXTMENU) {
        NMRGINFO hold{};
        hold.ptAction = point;
        // The hold is reported in screen coordinates, while clicks carry client ones.
        ClientToScreen(window(), &hold.ptAction);
        hold.dwItemSpec = static_cast<DWORD>(index);
        notify(GN_CONTEXTMENU, hold.hdr);
        return;
    }
    if (index >= 0 && flags == LVHT_ONITEMSTATEIMAGE && checkBoxes() && model_.valid(index)) {
        const int image = stateImageOf(model_.row(index).state);
        // Image 2 is the checked box and goes back to 1; any other image becomes 2.
        changeState(index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    }
    notifyActivate(NM_CLICK, index, point);
}

LRESULT ListView::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    const UINT key = static_cast<UINT>(wParam);
    NMLVKEYDOWN down{};
    down.wVKey = static_cast<WORD>(key);
    notify(LVN_KEYDOWN, down.hdr);
    // Read after the notification, so that a handler's own change of focus counts.
    const int focused = model_.next(-1, LVNI_FOCUSED);
    int target = -1;
    switch (key) {
    case VK_UP:
        target = focused < 0 ? 0 : std::max(0, focused - 1);
        break;
    case VK_DOWN:
        target = focused < 0 ? 0 : std::min(model_.count() - 1, focused + 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = model_.count() - 1;
        break;
    case VK_PRIOR:
        // Without a focused row (-1) this gives row 0. With focus on 4, 10 rows and a page of 8,
        // page up gives 0 and page down 9.
        target = std::max(0, focused - std::max(1, geometry().rowsPerPage()));
        break;
    case VK_NEXT:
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
    // In an empty list the targets come out as 0 or below, and no row is valid, so the keys do
    // nothing.
    if (model_.valid(target)) {
        selectOnly(target);
        ensureVisible(target);
    }
    return 0;
}

LRESULT ListView::onMouseMove(UINT, WPARAM, LPARAM lParam) {
    if (thumbGrip_ >= 0) {
        scrollTo(scrollBar().topForThumbAt(pointOf(lParam).y - thumbGrip_));
    }
    return 0;
}

LRESULT ListView::onLButtonUp(UINT, WPARAM, LPARAM) {
    if (thumbGrip_ >= 0 && GetCapture() == window()) {
        ReleaseCapture();
    }
    // Dragging ends even when the capture has already gone elsewhere.
    thumbGrip_ = -1;
    return 0;
}

void ListView::scrollBy(WORD code) {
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
        // One past the last row is out of range on purpose; scrollTo brings it back to the last
        // full page.
        scrollTo(model_.count());
        break;
    default:
        break;
    }
}

std::u16string ListView::rowLine(int index) const {
    const ListRow& row = model_.row(index);
    // Holds the fixed words and numbers only; with 32-bit numbers they need at most 80 bytes. The
    // row's text has no such bound and is UTF-16, so it is appended afterwards.
    char fields[96];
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
    // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK, which tapRow relies on to report NM_DBLCLK.
    registerControlClass<ListView>(WC_LISTVIEWW, CS_DBLCLKS);
}

} // namespace controls
