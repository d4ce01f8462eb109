/*
 * Shows one day's appointments in a superclassed list view whose rows own their entries and are
 * painted here, not by the control. setUp has to run after the window exists and before rows are
 * useful, since it supplies the column and the images that drawing later reads back from the
 * control. reload hands each queried entry to a row as item data, and both painting and taps find
 * the entry again through that data.
 */
#include "views/month/day_list.h"

#include <string>

#include "core/app_settings.h"
#include "core/contrast_text_colour.h"
#include "core/fit_text_to_width.h"
#include "core/list_column.h"
#include "pim/pim_session.h"
#include "views/agenda/agenda_images.h"
#include "views/agenda/list_rows.h"
#include "views/appointment_status_icons.h"
#include "views/row_background.h"
#include "winlib/gdi.h"

winlib::WindowClass& DayList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWDAYLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool DayList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<AppointmentListBase>(),
        winlib::onReflectedNotify(NM_CUSTOMDRAW, &DayList::onCustomDraw),
        winlib::onReflectedNotify(NM_CLICK, &DayList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &DayList::onClick),
        winlib::on(WM_DESTROY, &DayList::onDestroy),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

void DayList::setUp(COLORREF background, int width) {
    // The first argument is the mask of styles to change, so other extended styles stay as they
    // are.
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    // The list is created without LVS_SHAREIMAGELISTS, so the control destroys the images with
    // itself; release() keeps the wrapper from destroying them as well.
    send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(makeEntryImages().release()));
    addListColumn(window(), width);
}

void DayList::reload(const SYSTEMTIME& day) {
    send(WM_SETREDRAW, FALSE);
    send(LVM_DELETEALLITEMS);
    EntryList<AppointmentEntry> entries;
    // The query gets a copy, so nothing it does to its argument can reach the caller's date, which
    // is the view's own.
    SYSTEMTIME queried = day;
    session().queryDay(queried, entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LVITEMW item{};
        // No text is given to the control, because drawRow takes everything it shows from the
        // entry.
        item.mask = LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.lParam = reinterpret_cast<LPARAM>(entries[i]);
        // The result is the new row's index, 0 for the first, or -1 on failure; a failed entry
        // stays in `entries`, which still owns it.
        if (send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) >= 0)
            entries.release(i); // the row owns it now
    }
    // Changes made while redrawing was off were not painted, hence the full invalidation after it.
    send(WM_SETREDRAW, TRUE);
    InvalidateRect(window(), nullptr, TRUE);
}

int DayList::rowCount() const {
    return static_cast<int>(send(LVM_GETITEMCOUNT));
}

const AppointmentEntry* DayList::entry(int row) const {
    return rowEntry<AppointmentEntry>(window(), row);
}

// The control reports single rows only if the prepaint stage asks for them. CDRF_SKIPDEFAULT then
// keeps it from painting over drawRow's work; a row without an entry stays unpainted.
LRESULT DayList::onCustomDraw(int, NMHDR* header, bool& handled) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto* shown = reinterpret_cast<const AppointmentEntry*>(draw->nmcd.lItemlParam);
        if (shown != nullptr)
            drawRow(draw->nmcd.hdc, static_cast<int>(draw->nmcd.dwItemSpec), draw->nmcd.uItemState, *shown);
        return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT:
    case CDDS_PREERASE:
    case CDDS_POSTERASE:
    case CDDS_ITEMPOSTPAINT:
    case CDDS_ITEMPREERASE:
    case CDDS_ITEMPOSTERASE:
        return 0;
    default:
        handled = false;
        return 0;
    }
}

void DayList::drawRow(HDC dc, int row, UINT state, const AppointmentEntry& shown) {
    winlib::SavedDC saved(dc);
    RECT r{};
    // LVM_GETITEMRECT reads the wanted part from `left` before it overwrites the rectangle.
    r.left = LVIR_BOUNDS;
    send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    COLORREF bk = static_cast<COLORREF>(send(LVM_GETBKCOLOR));
    COLORREF fg = static_cast<COLORREF>(send(LVM_GETTEXTCOLOR));
    if (shown.allDay) {
        // All-day events stand out on a button-face band, as in the agenda's all-day list.
        bk = GetSysColor(COLOR_BTNFACE);
        fg = contrastTextColour(bk);
    }
    const RowColours colours = paintRowBackground(dc, r, (state & CDIS_SELECTED) != 0,
                                                  (state & CDIS_FOCUS) != 0, RowColours{bk, fg});

    r.left += 2;
    r.right -= 2;
    const int icon = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The marker is 16 bits taken as unsigned: -1 names no image and draws nothing.
    ImageList_Draw(images, static_cast<WORD>(shown.marker), dc, r.left, r.top + 1, ILD_TRANSPARENT);

    // The status icons end at the right edge and x bounds the text. For a row from 0 to 220 with
    // 16-pixel icons, the text starts at 2 + 16 + 2 = 20; if x is 190, the text is fitted to 170
    // pixels.
    const int x = drawAppointmentStatusIcons(dc, images, shown, settings_.Flags, r.right, r.top + 1);

    RECT text = r;
    text.left += icon + 2;
    text.right = x;
    SetTextColor(dc, colours.text);
    SetBkColor(dc, colours.background);
    const std::u16string fitted = fitTextToWidth(dc, shown.text, text.right - text.left);
    DrawTextW(dc, fitted.c_str(), static_cast<int>(fitted.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT DayList::onClick(int, NMHDR*) {
    const int row = nextRow(window(), -1, LVNI_SELECTED);
    const AppointmentEntry* tapped = entry(row);
    if (tapped == nullptr)
        return 0;
    // A reload while the appointment opens would free the entry, so only the row number is used
    // after this call.
    session().openAppointment(tapped->oid);
    setRowState(window(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

LRESULT DayList::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // The rows go first, while their notifications still reach this object, so that every entry
    // is freed with its row whatever the control does with rows left at its destruction.
    send(LVM_DELETEALLITEMS);
    // Leaves the message unhandled so that the control's own destruction work still runs.
    handled = false;
    return 0;
}
