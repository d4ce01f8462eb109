#include "views/agenda/all_day_list.h"

#include <aygshell.h>
#include <commctrl.h>

#include "app/date_navigator.h"
#include "core/dates.h"
#include "pim/appointment_entry.h"
#include "pim/pim_session.h"
#include "views/agenda/appointment_list.h"
#include "views/agenda/list_rows.h"

winlib::WindowClass& AllDayList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWALLDAYLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool AllDayList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::onReflectedNotify(NM_CUSTOMDRAW, &AllDayList::onCustomDraw),
        winlib::onReflectedNotify(LVN_DELETEITEM, &AllDayList::onDeleteItem),
        winlib::onReflectedNotify(LVN_DELETEALLITEMS, &AllDayList::onDeleteAllItems),
        winlib::onReflectedNotify(NM_CLICK, &AllDayList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &AllDayList::onClick),
        winlib::onReflectedNotify(GN_CONTEXTMENU, &AllDayList::onContextMenu),
        winlib::onCommand(ID_ITEM_DELETE, &AllDayList::onDelete),
        winlib::onCommand(ID_ITEM_NEW_APPOINTMENT, &AllDayList::onNewAppointment),
        winlib::on(WM_KEYDOWN, &AllDayList::onKeyDown),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT AllDayList::onCustomDraw(int, NMHDR* header) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        if (send(LVM_GETITEMRECT, draw->nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&bounds)))
            lastRow_ = bounds;
        return CDRF_DODEFAULT;
    }
    case CDDS_POSTPAINT:
        if (!IsRectEmpty(&lastRow_)) {
            HDC dc = draw->nmcd.hdc;
            HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveToEx(dc, lastRow_.left, lastRow_.bottom - 1, nullptr);
            LineTo(dc, lastRow_.right, lastRow_.bottom - 1);
            SelectObject(dc, previous);
        }
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT AllDayList::onDeleteItem(int, NMHDR* header) {
    delete deletedEntry<AppointmentEntry>(header);
    return 0;
}

LRESULT AllDayList::onDeleteAllItems(int, NMHDR*) {
    lastRow_ = RECT{};
    // 0: the list still reports every row, so that each entry is deleted with its row.
    return 0;
}

LRESULT AllDayList::onClick(int, NMHDR* header) {
    const auto* entry =
        rowEntry<AppointmentEntry>(window(), reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
    if (entry != nullptr)
        session_.openAppointment(entry->oid);
    return 0;
}

LRESULT AllDayList::onContextMenu(int, NMHDR* header) {
    const auto* gesture = reinterpret_cast<const NMRGINFO*>(header);
    POINT point = gesture->ptAction;
    ScreenToClient(window(), &point);
    const LVHITTESTINFO hit = hitTest(window(), point);
    const auto* entry = rowEntry<AppointmentEntry>(window(), hit.iItem);
    if (entry == nullptr)
        return 0;
    focusRow(window(), hit.iItem);
    menu_.showAppointmentMenu(window(), gesture->ptAction, entry->oid, hit.iItem, true);
    return 1;
}

LRESULT AllDayList::onDelete(WORD, WORD, HWND) {
    deleteMenuAppointment(window(), session_, menu_, navigator_);
    return 0;
}

LRESULT AllDayList::onNewAppointment(WORD, WORD, HWND) {
    SYSTEMTIME day{};
    if (navigator_ == nullptr || !navigator_->currentDate(&day))
        localNow(day);
    session_.newAppointment(day);
    return 0;
}

LRESULT AllDayList::onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (navigator_ != nullptr && wParam == VK_LEFT) {
        navigator_->previous();
        return 0;
    }
    if (navigator_ != nullptr && wParam == VK_RIGHT) {
        navigator_->next();
        return 0;
    }
    handled = false;
    return 0;
}
