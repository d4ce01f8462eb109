/*
 * Runs the all-day band as a superclassed list view that still paints its own rows, while custom
 * draw adds a closing line beneath them. During a paint cycle onCustomDraw notes the rectangle of
 * the row being painted in lastRow_ and uses it once the rows are done. A click or double click
 * opens the row's appointment through the session.
 */
#include "views/agenda/all_day_list.h"

#include <commctrl.h>
#include <winlib/gdi.h>

#include "pim/appointment_entry.h"
#include "pim/pim_session.h"
#include "views/agenda/list_rows.h"

winlib::WindowClass& AllDayList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWALLDAYLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool AllDayList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<AppointmentListBase>(),
        winlib::onReflectedNotify(NM_CUSTOMDRAW, &AllDayList::onCustomDraw),
        winlib::onReflectedNotify(LVN_DELETEALLITEMS, &AllDayList::onDeleteAllItems),
        winlib::onReflectedNotify(NM_CLICK, &AllDayList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &AllDayList::onClick),
        winlib::on(WM_KEYDOWN, &AllDayList::onStepKey),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT AllDayList::onCustomDraw(int, NMHDR* header) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without these two flags the list would send neither the item stage that records the row
        // nor the final stage that draws the line.
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
        RECT bounds{};
        // LVM_GETITEMRECT reads the wanted part from `left` before it overwrites the rectangle.
        bounds.left = LVIR_BOUNDS;
        if (send(LVM_GETITEMRECT, draw->nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&bounds)))
            lastRow_ = bounds;
        return CDRF_DODEFAULT;
    }
    case CDDS_POSTPAINT:
        if (!IsRectEmpty(&lastRow_)) {
            HDC dc = draw->nmcd.hdc;
            const winlib::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
            // A rectangle's bottom is exclusive: with bottom at 34 the line lies on pixel row 33,
            // still inside the row.
            MoveToEx(dc, lastRow_.left, lastRow_.bottom - 1, nullptr);
            LineTo(dc, lastRow_.right, lastRow_.bottom - 1);
        }
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT AllDayList::onDeleteAllItems(int, NMHDR*) {
    // Forgets the old row, so an emptied band draws no line.
    lastRow_ = RECT{};
    // 0: the list still reports every row, so that each entry is deleted with its row.
    return 0;
}

// A click beside the rows carries item -1, for which rowEntry gives null, and nothing opens.
LRESULT AllDayList::onClick(int, NMHDR* header) {
    const auto* entry =
        rowEntry<AppointmentEntry>(window(), reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
    if (entry != nullptr)
        session().openAppointment(entry->oid);
    return 0;
}
