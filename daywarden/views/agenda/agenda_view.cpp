/*
 * Creates the agenda's child windows, fills its lists from the session for the shown date and
 * places them in the frame. create sets up windows, fonts and images with provisional rectangles;
 * refresh and reload then lead to reloadAppointments and reloadTasks. An appointment reload ends
 * in layOut, because the number of all-day rows decides how the height is shared. Each list row
 * carries its entry's pointer as item data and owns that entry, so the rows' deletion is what ends
 * the entries' lives.
 */
#include "views/agenda/agenda_view.h"

#include <commctrl.h>

#include <cmath>

#include "app/view_titles.h"
#include "core/app_settings.h"
#include "core/contrast_text_colour.h"
#include "core/dates.h"
#include "core/fonts.h"
#include "core/list_column.h"
#include "core/wait_cursor.h"
#include "pim/entry_list.h"
#include "pim/pim_session.h"
#include "winlib/gdi.h"

namespace {

constexpr DWORD VisibleChild = WS_CHILD | WS_VISIBLE;
// LVS_SHAREIMAGELISTS stops a list view from destroying its image lists with itself. The view owns
// them, and entryImages_ serves three lists at once.
constexpr DWORD ListStyles = LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS | LVS_NOCOLUMNHEADER;

RECT clientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

void setColours(HWND list, COLORREF background, COLORREF text) {
    SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
}

void setupList(HWND list, DWORD extendedStyles, HFONT font, int columnWidth) {
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extendedStyles, extendedStyles);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    addListColumn(list, columnWidth);
}

// Adds a row after the existing ones; `mask` says which of text, image and data count. In the
// all-day band LVS_SORTASCENDING overrides the requested index and the control places the row by
// its text.
void appendRow(HWND list, UINT mask, const WCHAR* text, int image, LPARAM data) {
    LVITEMW item{};
    item.mask = mask;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace

AgendaView::AgendaView(AppSettings& settings, PimSession& session)
    : session_(session), settings_(settings), tasks_(session, settings), appointments_(session, settings),
      allDay_(session) {}

AgendaView::~AgendaView() {
    // The windows go before the font and image lists, which they hold as plain handles and may
    // still draw with. IsWindow skips a handle whose window has already gone, for instance
    // together with its parent.
    for (HWND window : {dateBar_.window(), allDay_.window(), appointments_.window(), tasks_.window()}) {
        if (window != nullptr && IsWindow(window))
            DestroyWindow(window);
    }
    entryImages_.reset();
    checkBoxImages_.reset();
    listFont_.reset();
}

int AgendaView::create(HWND parent, HFONT font) {
    parent_ = parent;
    const RECT a = clientOf(parent);
    const int width = a.right - a.left;
    // Leaves room for a vertical scroll bar, so that its appearance does not force a horizontal
    // one: a 240 pixel frame with a 13 pixel bar gives a 227 pixel column.
    const int columnWidth = width - GetSystemMetrics(SM_CXVSCROLL);

    dateBar_.setNavigator(this);
    dateBar_.setWeekNumbers((settings_.Flags & AppSettings::WeekNumbers) != 0);
    dateBar_.setWeekStartsMonday((settings_.Flags & AppSettings::WeekStartsMonday) != 0);
    if (dateBar_.create(parent, RECT{a.left, a.top, a.right, a.top + AgendaLayout::DateBarHeight}, nullptr,
                        VisibleChild) != nullptr)
        SendMessageW(dateBar_.window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    // Made before the lists, since setupList passes them the bare handle and the view keeps the
    // ownership.
    listFont_ = makeViewFont(settings_, false);

    // A provisional place, 34 pixels high below the 22 pixel date bar. layOut replaces it on the
    // first appointment reload, as it does the rectangle that the appointment list and the task
    // pane both start with.
    const RECT band{a.left, a.top + AgendaLayout::DateBarHeight, a.right, a.top + 56};
    allDay_.setNavigator(this);
    if (allDay_.create(parent, band, nullptr, VisibleChild | ListStyles | LVS_SORTASCENDING) != nullptr) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        setColours(allDay_.window(), face, contrastTextColour(face));
    }
    entryImages_ = makeEntryImages();
    if (allDay_.window() != nullptr) {
        SendMessageW(allDay_.window(), LVM_SETIMAGELIST, LVSIL_SMALL,
                     reinterpret_cast<LPARAM>(entryImages_.get()));
        setupList(allDay_.window(), LVS_EX_FULLROWSELECT, listFont_.get(), columnWidth);
    }

    const RECT lists{a.left, a.top + 56, a.right, a.bottom};
    const COLORREF background = settings_.backgroundColour();
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    appointments_.setNavigator(this);
    // The control id is what AppointmentList::onMeasureItem and onDrawItem compare against; with
    // another id the rows would be neither measured nor drawn.
    if (appointments_.create(parent, lists, nullptr, VisibleChild | ListStyles | LVS_OWNERDRAWFIXED, 0,
                             AppointmentList::ControlId) != nullptr) {
        HWND list = appointments_.window();
        setColours(list, background, text);
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(entryImages_.get()));
        setupList(list, LVS_EX_FULLROWSELECT, listFont_.get(), columnWidth);
    }

    if (tasks_.create(parent, lists, nullptr, VisibleChild | ListStyles) != nullptr) {
        HWND list = tasks_.window();
        setColours(list, background, text);
        setupList(list, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES, listFont_.get(), columnWidth);
        checkBoxImages_ = makeCheckBoxImages();
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(entryImages_.get()));
        // Must follow setupList: turning on LVS_EX_CHECKBOXES makes the list view install a state
        // image list of its own, which this one replaces.
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checkBoxImages_.get()));
    }
    if (appointments_.window() != nullptr)
        SetFocus(appointments_.window());
    return 1;
}

// Derives the line from the task pane's present position rather than from layout_. A pane whose
// top is at 180 in the frame gets its line at 179, a row that belongs to the frame and not to the
// pane.
void AgendaView::paintSeparator(HDC frameDC) {
    if (tasks_.window() == nullptr || parent_ == nullptr)
        return;
    RECT pane{};
    GetWindowRect(tasks_.window(), &pane);
    // The rectangle is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&pane), 2);
    OffsetRect(&pane, 0, -1);
    winlib::SavedDC saved(frameDC);
    SelectObject(frameDC, GetStockObject(BLACK_PEN));
    MoveToEx(frameDC, pane.left, pane.top, nullptr);
    LineTo(frameDC, pane.right, pane.top);
}

void AgendaView::refresh(RefreshKind kind) {
    WaitCursor wait;
    // A changed sort order needs no query: the existing rows are rearranged, and the date bar and
    // the appointments stay as they are.
    if (kind == ResortTasks) {
        if (tasks_.window() != nullptr)
            tasks_.sortRows();
        return;
    }
    if (dateBar_.window() != nullptr)
        InvalidateRect(dateBar_.window(), nullptr, TRUE);
    if (kind == RefreshAll || kind == RefreshAppointments)
        reloadAppointments();
    if (kind == RefreshAll || kind == RefreshTasks)
        reloadTasks();
}

// Reloads one half without the wait cursor or the date bar repaint of refresh. Kinds other than
// these two are ignored here.
void AgendaView::reload(RefreshKind kind, const CENOTIFICATION*) {
    if (kind == RefreshAppointments)
        reloadAppointments();
    else if (kind == RefreshTasks)
        reloadTasks();
}

// Does nothing unless both windows exist, because one query feeds both lists: all-day entries go
// to the band, the others to the timed list.
void AgendaView::reloadAppointments() {
    HWND band = allDay_.window();
    HWND list = appointments_.window();
    if (band == nullptr || list == nullptr)
        return;
    // Redraw stays off while the rows are replaced, so the half-filled lists are not painted.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(band, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(band, LVM_DELETEALLITEMS, 0, 0);

    EntryList<AppointmentEntry> entries;
    session_.queryDay(date(), entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        AppointmentEntry* entry = entries[i];
        if (entry->allDay) {
            // The marker taken as unsigned: -1 becomes 65535, which names no image.
            appendRow(band, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, entry->text.c_str(),
                      static_cast<WORD>(entry->marker), reinterpret_cast<LPARAM>(entry));
        } else {
            // The row needs no text or image of its own; AppointmentList::drawRow takes both from
            // the entry.
            appendRow(list, LVIF_PARAM, nullptr, 0, reinterpret_cast<LPARAM>(entry));
        }
        // The row owns the entry from here on, so the collection must let go of it before it is
        // destroyed at the end of this method.
        entries.release(i);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    SendMessageW(band, WM_SETREDRAW, TRUE, 0);
    // Comes after the inserts because layOut counts the band's rows.
    layOut();
}

void AgendaView::layOut() {
    const RECT a = clientOf(parent_);
    const int rows = static_cast<int>(SendMessageW(allDay_.window(), LVM_GETITEMCOUNT, 0, 0));
    // The row height is the small icon plus one pixel, so 16 pixel icons give rows of 17.
    layout_ = layOutAgenda(a, GetSystemMetrics(SM_CYSMICON) + 1, rows);
    auto place = [](HWND window, const RECT& r, UINT flags) {
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | flags);
    };
    if (layout_.bandShown)
        place(allDay_.window(), layout_.band, SWP_SHOWWINDOW);
    else
        ShowWindow(allDay_.window(), SW_HIDE);
    place(appointments_.window(), layout_.appointments, 0);
    place(tasks_.window(), layout_.tasks, 0);
    // The separator is painted on the frame itself, so it has to be redrawn when the task pane
    // moves.
    InvalidateRect(parent_, nullptr, FALSE);
}

void AgendaView::reloadTasks() {
    HWND list = tasks_.window();
    if (list == nullptr)
        return;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Each old row's deletion notification reaches TaskPane::onDeleteItem, which deletes the
    // TaskEntry.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    DATE day = 0;
    SystemTimeToVariantTime(&date(), &day);
    EntryList<TaskEntry> entries;
    // A DATE keeps the time of day as its fraction, so 45000.75 becomes 45000 and the query gets
    // the bare day.
    session_.queryTasks(std::floor(day), entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        appendRow(list, LVIF_PARAM, nullptr, 0, reinterpret_cast<LPARAM>(entries[i]));
        entries.release(i);
    }
    // The query delivers the subject order already.
    if (settings_.TSort != 1)
        tasks_.sortRowsWithoutRedraw();
    // Redraw returns after the sort, so the rows appear once, in their final order.
    // TaskPane::sortRows would have turned it on too early, hence the variant without redraw.
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

std::u16string AgendaView::dateTitle() {
    return agendaTitle(date());
}

// Changes the date alone; moveBy also calls showDate.
void AgendaView::step(int direction) {
    addDays(date(), direction);
}

void AgendaView::moveBy(int days) {
    addDays(date(), days);
    showDate();
}
