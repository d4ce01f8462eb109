#include "views/agenda/appointment_list.h"

#include <aygshell.h>
#include <commctrl.h>

#include <string>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "pim/delete_confirmation.h"
#include "pim/pim_session.h"
#include "views/agenda/appointment_colours.h"
#include "views/agenda/list_rows.h"

namespace {

constexpr COLORREF InProgressColour = RGB(0, 128, 0);
constexpr COLORREF ClashColour = RGB(255, 0, 0);
constexpr UINT LineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// A solid brush or pen deleted when the drawing step ends.
class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ object) : object_(object) {}
    ~OwnedObject() {
        if (object_ != nullptr)
            DeleteObject(object_);
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

SYSTEMTIME shownDay(DateNavigator* navigator) {
    SYSTEMTIME day{};
    if (navigator == nullptr || !navigator->currentDate(&day))
        localNow(day);
    return day;
}

} // namespace

winlib::WindowClass& AppointmentList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWAPPOINTMENTLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool AppointmentList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(OCM_DRAWITEM, &AppointmentList::onDrawItem),
        winlib::on(OCM_MEASUREITEM, &AppointmentList::onMeasureItem),
        winlib::onReflectedNotify(GN_CONTEXTMENU, &AppointmentList::onContextMenu),
        winlib::onReflectedNotify(LVN_DELETEITEM, &AppointmentList::onDeleteItem),
        winlib::onReflectedNotify(NM_CLICK, &AppointmentList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &AppointmentList::onClick),
        winlib::onReflectedNotify(NM_SETFOCUS, &AppointmentList::onSetFocus),
        winlib::onReflectedNotify(NM_KILLFOCUS, &AppointmentList::onKillFocus),
        winlib::onCommand(ID_ITEM_DELETE, &AppointmentList::onDelete),
        winlib::onCommand(ID_ITEM_NEW_APPOINTMENT, &AppointmentList::onNewAppointment),
        winlib::on(WM_KEYDOWN, &AppointmentList::onKeyDown),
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
        measure->itemHeight = static_cast<UINT>(2 * GetSystemMetrics(SM_CYSMICON));
        measure->itemWidth =
            static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXVSCROLL));
    }
    return 0;
}

void AppointmentList::drawRow(const DRAWITEMSTRUCT& draw) {
    const auto* entry = reinterpret_cast<const AppointmentEntry*>(draw.itemData);
    if (entry == nullptr)
        return;
    HDC dc = draw.hDC;
    const int saved = SaveDC(dc);
    RECT r = draw.rcItem;

    COLORREF bk = static_cast<COLORREF>(send(LVM_GETBKCOLOR));
    COLORREF fg = static_cast<COLORREF>(send(LVM_GETTEXTCOLOR));
    if (draw.itemState & ODS_SELECTED) {
        bk = GetSysColor(COLOR_HIGHLIGHT);
        fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (draw.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &r);
    } else {
        OwnedObject brush(CreateSolidBrush(bk));
        FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
    }

    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int row = static_cast<int>(draw.itemID);
    const auto* above = rowEntry<AppointmentEntry>(window(), nextRow(window(), row, LVNI_ABOVE));
    const auto* below = rowEntry<AppointmentEntry>(window(), nextRow(window(), row, LVNI_BELOW));
    switch (timeColour(*entry, above, below, now, shownDay(navigator_))) {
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

    const int icon = GetSystemMetrics(SM_CXSMICON);
    r.left += 2;
    r.right -= 2;
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The marker is 16 bits taken as unsigned: -1 names no image and draws nothing.
    ImageList_Draw(images, static_cast<WORD>(entry->marker), dc, r.left, r.top + 1, ILD_TRANSPARENT);

    const std::size_t space = entry->text.find(u' ');
    const std::u16string line1 =
        space == std::u16string::npos ? std::u16string() : entry->text.substr(0, space);
    const std::u16string line2 = space == std::u16string::npos ? entry->text : entry->text.substr(space + 1);

    SetTextColor(dc, fg);
    SetBkColor(dc, bk);
    SetBkMode(dc, OPAQUE);
    RECT line = r;
    line.left += icon + 2;
    line.bottom = r.top + (r.bottom - r.top) / 2;
    DrawTextW(dc, line1.c_str(), static_cast<int>(line1.size()), &line, LineFormat);

    int x = r.right - icon;
    const int y = r.top + 1;
    const DWORD flags = settings_.Flags;
    if ((flags & AppSettings::NoteIcon) && entry->hasNote) {
        ImageList_Draw(images, 3, dc, x, y, ILD_TRANSPARENT);
        x -= icon;
    }
    if (flags & AppSettings::RecurIcon) {
        if (entry->exceptionInstance) {
            ImageList_Draw(images, 7, dc, x, y, ILD_TRANSPARENT);
            x -= icon;
        } else if (entry->recurring) {
            ImageList_Draw(images, 6, dc, x, y, ILD_TRANSPARENT);
            x -= icon;
        }
    }
    if ((flags & AppSettings::PrivateIcon) && entry->isPrivate)
        ImageList_Draw(images, 8, dc, x, y, ILD_TRANSPARENT);

    const int height = line.bottom - line.top;
    line.top += height;
    line.bottom += height;
    DrawTextW(dc, line2.c_str(), static_cast<int>(line2.size()), &line, LineFormat);

    OwnedObject pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)));
    SelectObject(dc, pen.get());
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right, r.bottom - 1);
    RestoreDC(dc, saved);
}

LRESULT AppointmentList::onContextMenu(int, NMHDR* header) {
    const auto* gesture = reinterpret_cast<const NMRGINFO*>(header);
    POINT point = gesture->ptAction;
    ScreenToClient(window(), &point);
    const LVHITTESTINFO hit = hitTest(window(), point);
    const auto* entry = rowEntry<AppointmentEntry>(window(), hit.iItem);
    if (entry == nullptr)
        return 0;
    focusRow(window(), hit.iItem);
    menu_.showAppointmentMenu(window(), gesture->ptAction, entry->oid, hit.iItem, false);
    return 1;
}

LRESULT AppointmentList::onDeleteItem(int, NMHDR* header) {
    delete deletedEntry<AppointmentEntry>(header);
    return 0;
}

LRESULT AppointmentList::onClick(int, NMHDR* header) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
    const auto* entry = rowEntry<AppointmentEntry>(window(), row);
    if (entry == nullptr)
        return 0;
    session_.openAppointment(entry->oid);
    setRowState(window(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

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

LRESULT AppointmentList::onDelete(WORD, WORD, HWND) {
    deleteMenuAppointment(window(), session_, menu_, navigator_);
    return 0;
}

LRESULT AppointmentList::onNewAppointment(WORD, WORD, HWND) {
    session_.newAppointment(shownDay(navigator_));
    return 0;
}

LRESULT AppointmentList::onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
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

void deleteMenuAppointment(HWND list, PimSession& session, const ItemMenu& menu, DateNavigator* navigator) {
    const auto* entry = rowEntry<AppointmentEntry>(list, menu.itemIndex());
    if (entry == nullptr)
        return;
    const DeleteAnswer answer = confirmAppointmentDelete(list, entry->recurring);
    if (answer == DeleteAnswer::Nothing)
        return;
    SYSTEMTIME day = shownDay(navigator);
    session.deleteAppointment(menu.itemOid(),
                              answer == DeleteAnswer::WholeItem ? DeleteWholeItem : DeleteOccurrence, day);
    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(menu.itemIndex()), 0);
}
