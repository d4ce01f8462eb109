/*
 * Turns a page's button into a drop-down colour chooser by subclassing the button, the page and a
 * list view created on that page. The colours live only in the rows' lParam and the choice only in
 * the list's selection, so drawing and value read both back from the list. attach has to succeed
 * before rows are added, and a row has to exist before select can choose it. Clicks, arrow keys
 * and focus changes arrive as messages, act on the list, and have the button repainted to match.
 */
#include "dialogs/colour_picker.h"

#include <commctrl.h>

#include "core/list_column.h"
#include "dialogs/colour_swatch.h"
#include "winlib/gdi.h"

namespace {

// The list is created hidden as a page child and placed under the button once it exists.
constexpr DWORD ListStyle =
    WS_CHILD | WS_BORDER | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;
// The row height assumed while the list has no row to measure, equal to the height of the image
// list's images.
constexpr int EmptyRowHeight = 16;

RECT rowBounds(HWND list, int row) {
    RECT bounds{};
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the whole
    // rectangle.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    return bounds;
}

void shrink(RECT& r, int dx, int dy) {
    r.left += dx;
    r.right -= dx;
    r.top += dy;
    r.bottom -= dy;
}

} // namespace

ColourPicker::ColourPicker()
    : button_(*this, &ColourPicker::onButtonMessage), list_(*this, &ColourPicker::onListMessage),
      page_(*this, &ColourPicker::onPageMessage) {}

ColourPicker::~ColourPicker() {
    if (page_.window() != nullptr && IsWindow(page_.window())) {
        page_.unsubclass();
    }
}

bool ColourPicker::attach(HWND button) {
    HWND page = GetParent(button);
    if (page == nullptr || !page_.subclass(page) || !button_.subclass(button)) {
        return false;
    }
    auto style = GetWindowLongW(button, GWL_STYLE);
    // Owner drawing brings the drawing requests, and BS_NOTIFY makes the button report its focus
    // changes; focused_ depends on the latter.
    if ((style & (BS_OWNERDRAW | BS_NOTIFY)) != (BS_OWNERDRAW | BS_NOTIFY)) {
        SetWindowLongW(button, GWL_STYLE, style | BS_OWNERDRAW | BS_NOTIFY);
    }

    HWND list = CreateWindowExW(WS_EX_TOPMOST, u"SysListView32", u"", ListStyle, 0, 0, 100, 100, page,
                                nullptr, nullptr, nullptr);
    if (list == nullptr || !list_.subclass(list)) {
        return false;
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    SendMessageW(list, LVM_SETBKCOLOR, 0, GetSysColor(COLOR_WINDOW));
    SendMessageW(list, WM_SETFONT, SendMessageW(button, WM_GETFONT, 0, 0), FALSE);

    RECT face{};
    GetClientRect(button, &face);
    // A RECT is passed as two points, hence the 2; the button's client corners become page
    // coordinates, which the child list is placed in.
    MapWindowPoints(button, page, reinterpret_cast<POINT*>(&face), 2);
    // Starting one pixel higher lets the list's top border cover the button's bottom edge instead
    // of doubling it.
    SetWindowPos(list, nullptr, face.left, face.bottom - 1, face.right - face.left, 100, SWP_NOZORDER);

    // An empty image list of 16-pixel images makes every row at least 16 pixels high.
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(ImageList_Create(16, 16, ILC_MASK, 0, 1)));

    addListColumn(list, widthBesideScrollBar(list));
    return true;
}

void ColourPicker::add(COLORREF colour) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = rowCount();
    item.lParam = static_cast<LPARAM>(colour);
    SendMessageW(list(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ColourPicker::setVisibleRows(int rows) {
    int rowHeight = EmptyRowHeight;
    if (rowCount() > 0) {
        RECT bounds = rowBounds(list(), 0);
        rowHeight = bounds.bottom - bounds.top;
    }
    RECT frame{};
    GetWindowRect(list(), &frame);
    // The 2 is for the top and bottom borders: five rows of 16 pixels make a list 82 high.
    SetWindowPos(list(), nullptr, 0, 0, frame.right - frame.left, rows * rowHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void ColourPicker::select(int index) {
    LVITEMW item{};
    item.mask = LVIF_STATE;
    item.iItem = index;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // LVS_SINGLESEL drops the earlier selection by itself. For a row that does not exist the
    // message fails and nothing is scrolled.
    if (SendMessageW(list(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        SendMessageW(list(), LVM_ENSUREVISIBLE, index, FALSE);
    }
}

int ColourPicker::value() const {
    if (list() == nullptr) {
        return -1;
    }
    return static_cast<int>(SendMessageW(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ColourPicker::repaintButton() const {
    InvalidateRect(button(), nullptr, FALSE);
}

bool ColourPicker::isOpen() const {
    return list() != nullptr && IsWindowVisible(list());
}

int ColourPicker::rowCount() const {
    return static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0));
}

COLORREF ColourPicker::rowColour(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<COLORREF>(item.lParam);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing.

void ColourPicker::onClick() {
    if (focused_ && reopenGuard_) {
        // The tap that took the focus from the open list has closed it already.
        reopenGuard_ = false;
        return;
    }
    if (isOpen()) {
        ShowWindow(list(), SW_HIDE);
        SetFocus(button());
    } else {
        ShowWindow(list(), SW_SHOW);
        // The list needs the focus while it is open, because losing it (NM_KILLFOCUS) is what
        // closes it when the user goes elsewhere.
        SetFocus(list());
    }
    repaintButton();
}

// Unlike the closing branch of onClick this leaves the focus alone: it runs when the list is
// already losing it or the page was tapped.
void ColourPicker::close() {
    ShowWindow(list(), SW_HIDE);
    repaintButton();
}

bool ColourPicker::onButtonMessage(winlib::Message& m) {
    switch (m.message) {
    case OCM_COMMAND:
        switch (HIWORD(m.wParam)) {
        case BN_CLICKED:
            onClick();
            return true;
        case BN_SETFOCUS:
        case BN_KILLFOCUS:
            focused_ = HIWORD(m.wParam) == BN_SETFOCUS;
            repaintButton();
            return true;
        default:
            return false;
        }
    case OCM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam));
        m.result = TRUE;
        return true;
    case WM_SETFOCUS:
        // wParam is the window that lost the focus. When a tap on the button takes it from the
        // open list, NM_KILLFOCUS hides the list before the click arrives; without the guard
        // onClick would find it closed and open it again.
        if (reinterpret_cast<HWND>(m.wParam) == list() && list() != nullptr) {
            reopenGuard_ = true;
        }
        return false;
    case WM_GETDLGCODE:
        return onDialogCode(m) != 0;
    default:
        return false;
    }
}

LRESULT ColourPicker::onDialogCode(winlib::Message& m) {
    auto* key = reinterpret_cast<const MSG*>(m.lParam);
    // lParam holds the message being asked about and is null for a general query; only presses of
    // the up and down arrows concern the picker.
    if (key == nullptr || key->message != WM_KEYDOWN || (key->wParam != VK_UP && key->wParam != VK_DOWN)) {
        return 0;
    }
    // The comparison is exact, so a button that is also pressed, and carries further state bits,
    // does not move the selection.
    if (SendMessageW(button(), BM_GETSTATE, 0, 0) != BST_FOCUS) {
        return 0;
    }
    // The selection stops at both ends: with three rows, Down on row 2 and Up on row 0 change
    // nothing. With no selection Down takes row 0 and Up does nothing.
    int selected = value();
    if (key->wParam == VK_UP) {
        if (selected > 0) {
            select(selected - 1);
        }
    } else if (selected < 0) {
        select(0);
    } else if (selected + 1 < rowCount()) {
        select(selected + 1);
    }
    repaintButton();
    // Claiming the arrows keeps the dialog from using them to move the focus to another control.
    m.result = DLGC_WANTARROWS;
    return 1;
}

bool ColourPicker::onListMessage(winlib::Message& m) {
    if (m.message != OCM_NOTIFY) {
        return false;
    }
    auto* header = reinterpret_cast<NMHDR*>(m.lParam);
    switch (header->code) {
    case NM_CUSTOMDRAW:
        m.result = onCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(m.lParam));
        return true;
    case NM_CLICK: {
        const POINT at = reinterpret_cast<NMITEMACTIVATE*>(m.lParam)->ptAction;
        RECT client{};
        GetClientRect(list(), &client);
        // The test covers the list's whole client area, so a tap below the last row closes the
        // list too.
        if (PtInRect(&client, at) && isOpen()) {
            ShowWindow(list(), SW_HIDE);
            SetFocus(button());
            repaintButton();
        }
        return true;
    }
    case NM_KILLFOCUS:
        close();
        return true;
    default:
        return false;
    }
}

bool ColourPicker::onPageMessage(winlib::Message& m) {
    if (m.message == WM_LBUTTONDOWN && isOpen()) {
        close();
    }
    // False even after closing, so that the page still handles the tap itself.
    return false;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void ColourPicker::drawButton(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    winlib::OwnedPen framePen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME)));
    winlib::OwnedPen windowPen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW)));
    winlib::OwnedBrush textBrush(CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT)));
    winlib::SavedDC saved(dc);

    SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    SelectObject(dc, framePen.get());
    Rectangle(dc, r.left, r.top, r.right, r.bottom);

    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // Centres the arrow's 3 pixels of height: for an inner area from 1 to 21 this is 1 + 17 / 2 =
    // 9, with the tip at 12.
    const int m = inner.top + (inner.bottom - inner.top - 3) / 2;
    // While the list is open the arrow is inverted: window colour on a text-coloured box 12 pixels
    // wide.
    if (isOpen()) {
        RECT box{r.right - 13, inner.top, inner.right, inner.bottom};
        FillRect(dc, &box, textBrush.get());
        SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
        SelectObject(dc, windowPen.get());
    } else {
        SelectObject(dc, textBrush.get());
        SelectObject(dc, framePen.get());
    }
    const POINT arrow[3] = {{r.right - 10, m}, {r.right - 4, m}, {r.right - 7, m + 3}};
    Polygon(dc, arrow, 3);

    RECT swatch{inner.left, inner.top, r.right - 13, inner.bottom};
    shrink(swatch, 2, 1);
    if (focused_) {
        FillRect(dc, &swatch, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    // One pixel further in, so that the focus highlight stays visible as a ring round the swatch.
    shrink(swatch, 1, 1);
    if (int selected = value(); selected >= 0) {
        drawColourSwatch(dc, swatch, rowColour(selected));
    }
}

LRESULT ColourPicker::onCustomDraw(NMLVCUSTOMDRAW* draw) const {
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        HDC dc = draw->nmcd.hdc;
        auto row = static_cast<int>(draw->nmcd.dwItemSpec);
        RECT bounds = rowBounds(list(), row);
        const bool selected = (draw->nmcd.uItemState & CDIS_SELECTED) != 0;
        winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
        {
            winlib::SavedDC saved(dc);
            // With no fill, the two nested outlines make a frame 2 pixels thick; on an unselected
            // row it is in the window colour, which paints over an earlier highlight.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            SelectObject(dc, pen.get());
            Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
            shrink(bounds, 1, 1);
            Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        }
        shrink(bounds, 1, 1);
        drawColourSwatch(dc, bounds, static_cast<COLORREF>(draw->nmcd.lItemlParam));
        // The row is complete here, and the list's own drawing would go over the swatch.
        return CDRF_SKIPDEFAULT;
    }
    default:
        return 0;
    }
}
