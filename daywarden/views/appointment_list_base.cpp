/*
 * Handles the item menu, deletion and day stepping for lists whose rows hold an AppointmentEntry.
 * A tap-and-hold passes the row and its oid to menu_, and onDelete later reads both back from
 * there, so the menu is the link between the two messages. Removing a row makes the list view send
 * LVN_DELETEITEM, and that is where its entry is freed.
 */
#include "views/appointment_list_base.h"

#include <aygshell.h>
#include <commctrl.h>

#include "app/date_navigator.h"
#include "core/dates.h"
#include "pim/appointment_entry.h"
#include "pim/delete_confirmation.h"
#include "pim/pim_session.h"
#include "views/agenda/list_rows.h"

bool AppointmentListBase::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::onReflectedNotify(GN_CONTEXTMENU, &AppointmentListBase::onContextMenu),
        winlib::onReflectedNotify(LVN_DELETEITEM, &AppointmentListBase::onDeleteItem),
        winlib::onCommand(ID_ITEM_DELETE, &AppointmentListBase::onDelete),
        winlib::onCommand(ID_ITEM_NEW_APPOINTMENT, &AppointmentListBase::onNewAppointment),
    };
    return map.dispatch(*this, message);
}

SYSTEMTIME AppointmentListBase::shownDay() const {
    SYSTEMTIME day{};
    // A navigator that cannot give a date counts the same as none: the local time now is used.
    if (navigator_ == nullptr || !navigator_->currentDate(&day))
        localNow(day);
    return day;
}

LRESULT AppointmentListBase::onStepKey(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (navigator_ != nullptr && wParam == VK_LEFT) {
        navigator_->previous();
        return 0;
    }
    if (navigator_ != nullptr && wParam == VK_RIGHT) {
        navigator_->next();
        return 0;
    }
    // Also reached by the arrows when there is no navigator, so they keep their list view meaning.
    handled = false;
    return 0;
}

LRESULT AppointmentListBase::onContextMenu(int, NMHDR* header) {
    const POINT at = reinterpret_cast<const NMRGINFO*>(header)->ptAction;
    int row = -1;
    const auto* entry = heldRowEntry<AppointmentEntry>(window(), at, row);
    if (entry == nullptr)
        return 0;
    menu_.showAppointmentMenu(window(), at, entry->oid, row, allDayRows_);
    return 1;
}

LRESULT AppointmentListBase::onDeleteItem(int, NMHDR* header) {
    delete deletedEntry<AppointmentEntry>(header);
    return 0;
}

LRESULT AppointmentListBase::onDelete(WORD, WORD, HWND) {
    const auto* entry = rowEntry<AppointmentEntry>(window(), menu_.itemIndex());
    if (entry == nullptr)
        return 0;
    const DeleteAnswer answer = confirmAppointmentDelete(window(), entry->recurring);
    if (answer == DeleteAnswer::Nothing)
        return 0;
    SYSTEMTIME day = shownDay();
    session_.deleteAppointment(menu_.itemOid(),
                               answer == DeleteAnswer::WholeItem ? DeleteWholeItem : DeleteOccurrence, day);
    // The list view sends LVN_DELETEITEM before this returns and onDeleteItem frees the entry, so
    // entry must not be used after this line.
    send(LVM_DELETEITEM, static_cast<WPARAM>(menu_.itemIndex()));
    return 0;
}

LRESULT AppointmentListBase::onNewAppointment(WORD, WORD, HWND) {
    session_.newAppointment(shownDay());
    return 0;
}
