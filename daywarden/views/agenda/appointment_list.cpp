/*
 * Draws the timed appointments as two-line owner-drawn rows and opens one when it is clicked. The
 * parent's measure and draw requests come back to this window as OCM messages, and drawRow paints
 * from the entry in the row's item data, using the neighbouring rows' entries and the current time
 * to choose the colour. The focus handlers keep the selection highlight in step with the keyboard
 * focus.
 */
#include "views/agenda/appointment_list.h"

#include <commctrl.h>

#include <string>

#include "core/app_settings.h"
#include "core/readable_text_colour.h"
#include "pim/pim_session.h"
#include "views/agenda/appointment_colours.h"
#include "views/agenda/list_rows.h"
#include "views/appointment_status_icons.h"
#include "views/row_background.h"
#include "winlib/gdi.h"

namespace {

constexpr COLORREF InProgressColour = RGB(0, 128, 0);
constexpr COLORREF ClashColour = RGB(255, 0, 0);
// A line that does not fit ends with "..." where it is cut.
constexpr UINT LineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

winlib::WindowClass& AppointmentList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWAPPOINTMENTLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool AppointmentList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<AppointmentListBase>(),
        winlib::on(OCM_DRAWITEM, &AppointmentList::onDrawItem),
        winlib::on(OCM_MEASUREITEM, &AppointmentList::onMeasureItem),
        winlib::onReflectedNotify(NM_CLICK, &AppointmentList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &AppointmentList::onClick),
        winlib::onReflectedNotify(NM_SETFOCUS, &AppointmentList::onSetFocus),
        winlib::onReflectedNotify(NM_KILLFOCUS, &AppointmentList::onKillFocus),
        winlib::on(WM_KEYDOWN, &AppointmentList::onStepKey),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT AppointmentList::onDrawItem(UINT, WPARAM, LPARAM lParam) {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (draw->CtlID == ControlId)
        drawRow(*draw);
    return 0;
}

LRESULT AppointmentList::onMeasureItem(UINT, WPARAM, LPARAM lParam) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (measure->CtlID == ControlId) {
        // Each of the two text lines gets the height of a small icon: 16 pixel icons make rows of
        // 32, which drawRow halves again.
        measure->itemHeight = static_cast<UINT>(2 * GetSystemMetrics(SM_CYSMICON));
        measure->itemWidth =
            static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXVSCROLL));
    }
    return 0;
}

// Paints in layers: background, marker icon, first line with its status icons, second line,
// separator. The colours paintRowBackground returns are the base for the text, so it has to run
// first.
void AppointmentList::drawRow(const DRAWITEMSTRUCT& draw) {
    const auto* entry = reinterpret_cast<const AppointmentEntry*>(draw.itemData);
    if (entry == nullptr)
        return;
    HDC dc = draw.hDC;
    // Made before the state is saved, so that it goes after the restore has deselected it.
    winlib::OwnedPen separatorPen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)));
    winlib::SavedDC saved(dc);
    RECT r = draw.rcItem;

    const RowColours colours =
        paintRowBackground(dc, r, (draw.itemState & ODS_SELECTED) != 0, (draw.itemState & ODS_FOCUS) != 0,
                           RowColours{static_cast<COLORREF>(send(LVM_GETBKCOLOR)),
                                      static_cast<COLORREF>(send(LVM_GETTEXTCOLOR))});
    COLORREF fg = colours.text;

    SYSTEMTIME now{};
    // The time is read afresh for each row drawn, so a colour changes with the clock only when its
    // row is repainted.
    GetLocalTime(&now);
    const int row = static_cast<int>(draw.itemID);
    // At either end of the list nextRow gives -1, which rowEntry turns into the null that
    // timeColour expects for a missing neighbour. Row 0, for example, has no entry above.
    const auto* above = rowEntry<AppointmentEntry>(window(), nextRow(window(), row, LVNI_ABOVE));
    const auto* below = rowEntry<AppointmentEntry>(window(), nextRow(window(), row, LVNI_BELOW));
    switch (timeColour(*entry, above, below, now, shownDay())) {
    case TimeColour::Past:
        fg = GetSysColor(COLOR_GRAYTEXT);
        break;
    case TimeColour::InProgress:
        fg = InProgressColour;
        break;
    case TimeColour::Clash:
        fg = ClashColour;
        break;
    case TimeColour::Normal:
        break;
    }
    // On the selection the time's colour gives way where it would not read.
    if (draw.itemState & ODS_SELECTED)
        fg = readableTextColour(fg, colours.background, colours.text);

    const int icon = GetSystemMetrics(SM_CXSMICON);
    r.left += 2;
    r.right -= 2;
    // This is the view's shared list, borrowed from the control and not to be destroyed here.
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The marker is 16 bits taken as unsigned: -1 names no image and draws nothing.
    ImageList_Draw(images, static_cast<WORD>(entry->marker), dc, r.left, r.top + 1, ILD_TRANSPARENT);

    // The text is cut at its first space, so "9:00-10:00 Staff meeting" gives "9:00-10:00" and
    // "Staff meeting". This relies on a time range without spaces in it. A text with no space at
    // all goes whole to the second line and leaves the first empty.
    const std::size_t space = entry->text.find(u' ');
    const std::u16string line1 =
        space == std::u16string::npos ? std::u16string() : entry->text.substr(0, space);
    const std::u16string line2 = space == std::u16string::npos ? entry->text : entry->text.substr(space + 1);

    SetTextColor(dc, fg);
    SetBkColor(dc, colours.background);
    SetBkMode(dc, OPAQUE);
    RECT line = r;
    line.left += icon + 2;
    line.bottom = r.top + (r.bottom - r.top) / 2;
    // The status icons stand at the first line's right end; its text stops before them.
    RECT first = line;
    first.right = drawAppointmentStatusIcons(dc, images, *entry, settings_.Flags, r.right, r.top + 1);
    DrawTextW(dc, line1.c_str(), static_cast<int>(line1.size()), &first, LineFormat);

    const int height = line.bottom - line.top;
    line.top += height;
    line.bottom += height;
    DrawTextW(dc, line2.c_str(), static_cast<int>(line2.size()), &line, LineFormat);

    SelectObject(dc, separatorPen.get());
    // The line uses the row's last pixel row, as `bottom` itself already belongs to the next row.
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right, r.bottom - 1);
}

LRESULT AppointmentList::onClick(int, NMHDR* header) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    const auto* entry = rowEntry<AppointmentEntry>(window(), row);
    if (entry == nullptr)
        return 0;
    session().openAppointment(entry->oid);
    // Set after openAppointment, because if the focus leaves the list during that call,
    // onKillFocus clears the highlight.
    setRowState(window(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

// Gives the selected row the focus state as well. Starting the search at -1 includes row 0, and
// with nothing selected the list is left alone.
LRESULT AppointmentList::onSetFocus(int, NMHDR*) {
    const int row = nextRow(window(), -1, LVNI_SELECTED);
    if (row >= 0)
        setRowState(window(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

LRESULT AppointmentList::onKillFocus(int, NMHDR*) {
    // No row stays highlighted while another window has the focus.
    const int row = nextRow(window(), -1, LVNI_SELECTED);
    if (row >= 0)
        setRowState(window(), row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}
