#include "views/month/day_list.h"

#include <aygshell.h>
#include <winlib/module.h>

#include <string>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "core/contrast_text_colour.h"
#include "core/dates.h"
#include "core/fit_text_to_width.h"
#include "pim/pim_session.h"
#include "views/agenda/appointment_list.h"
#include "views/agenda/list_rows.h"
#include "core/owned_gdi_object.h"

namespace {

constexpr int FirstEntryIcon = 108;
constexpr int EntryIconCount = 9;
constexpr int NoteImage = 3;
constexpr int RecurringImage = 6;
constexpr int ExceptionImage = 7;
constexpr int PrivateImage = 8;

// The nine entry images, icons 108 to 116, in the same order as the agenda's: the marker of an
// entry indexes them. An icon that cannot be loaded leaves an empty slot so the later ones keep
// their indexes.
HIMAGELIST makeEntryImageList() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, EntryIconCount, 2);
    if (images == nullptr)
        return nullptr;
    for (int id = FirstEntryIcon; id < FirstEntryIcon + EntryIconCount; ++id) {
        auto icon = static_cast<HICON>(
            LoadImageW(winlib::module().resourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
        if (icon != nullptr) {
            ImageList_AddIcon(images, icon);
            DestroyIcon(icon);
            continue;
        }
        OwnedGdiObject<HBITMAP> blank(CreateBitmap(16, 16, 1, 32, nullptr));
        OwnedGdiObject<HBITMAP> mask(CreateBitmap(16, 16, 1, 1, nullptr));
        ImageList_Add(images, blank.get(), mask.get());
    }
    return images;
}

SYSTEMTIME shownDay(DateNavigator* navigator) {
    SYSTEMTIME day{};
    if (navigator == nullptr || !navigator->currentDate(&day))
        localNow(day);
    return day;
}

} // namespace

winlib::WindowClass& DayList::windowClass() {
    static winlib::WindowClass c{{.name = u"DWDAYLIST", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool DayList::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::onReflectedNotify(NM_CUSTOMDRAW, &DayList::onCustomDraw),
        winlib::onReflectedNotify(GN_CONTEXTMENU, &DayList::onContextMenu),
        winlib::onReflectedNotify(NM_CLICK, &DayList::onClick),
        winlib::onReflectedNotify(NM_DBLCLK, &DayList::onClick),
        winlib::onReflectedNotify(LVN_DELETEITEM, &DayList::onDeleteItem),
        winlib::onCommand(ID_ITEM_DELETE, &DayList::onDelete),
        winlib::onCommand(ID_ITEM_NEW_APPOINTMENT, &DayList::onNewAppointment),
        winlib::on(WM_DESTROY, &DayList::onDestroy),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

void DayList::setUp(COLORREF background, int width) {
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(makeEntryImageList()));
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    send(LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void DayList::reload(const SYSTEMTIME& day) {
    send(WM_SETREDRAW, FALSE);
    send(LVM_DELETEALLITEMS);
    EntryList<AppointmentEntry> entries;
    SYSTEMTIME queried = day;
    session_.queryDay(queried, entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.lParam = reinterpret_cast<LPARAM>(entries[i]);
        if (send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) >= 0)
            entries.release(i); // the row owns it now
    }
    send(WM_SETREDRAW, TRUE);
    InvalidateRect(window(), nullptr, TRUE);
}

int DayList::rowCount() const {
    return static_cast<int>(send(LVM_GETITEMCOUNT));
}

const AppointmentEntry* DayList::entry(int row) const {
    return rowEntry<AppointmentEntry>(window(), row);
}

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
    const int saved = SaveDC(dc);
    RECT r{};
    r.left = LVIR_BOUNDS;
    send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    COLORREF bk = static_cast<COLORREF>(send(LVM_GETBKCOLOR));
    COLORREF fg = static_cast<COLORREF>(send(LVM_GETTEXTCOLOR));
    if (shown.allDay) {
        // All-day events stand out on a button-face band, as in the agenda's all-day list.
        bk = GetSysColor(COLOR_BTNFACE);
        fg = contrastTextColour(bk);
    }
    if (state & CDIS_SELECTED) {
        bk = GetSysColor(COLOR_HIGHLIGHT);
        fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (state & CDIS_FOCUS)
            DrawFocusRect(dc, &r);
    } else {
        OwnedGdiObject<HBRUSH> brush(CreateSolidBrush(bk));
        FillRect(dc, &r, brush.get());
    }

    r.left += 2;
    r.right -= 2;
    const int icon = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The marker is 16 bits taken as unsigned: -1 names no image and draws nothing.
    ImageList_Draw(images, static_cast<WORD>(shown.marker), dc, r.left, r.top + 1, ILD_TRANSPARENT);

    int x = r.right;
    const int y = r.top + 1;
    auto statusIcon = [&](int image) {
        x -= icon;
        ImageList_Draw(images, image, dc, x, y, ILD_TRANSPARENT);
    };
    const DWORD flags = settings_.Flags;
    if ((flags & AppSettings::NoteIcon) && shown.hasNote)
        statusIcon(NoteImage);
    if ((flags & AppSettings::RecurIcon) && shown.recurring)
        statusIcon(shown.exceptionInstance ? ExceptionImage : RecurringImage);
    if ((flags & AppSettings::PrivateIcon) && shown.isPrivate)
        statusIcon(PrivateImage);

    RECT text = r;
    text.left += icon + 2;
    text.right = x;
    SetTextColor(dc, fg);
    SetBkColor(dc, bk);
    const std::u16string fitted = fitTextToWidth(dc, shown.text, text.right - text.left);
    DrawTextW(dc, fitted.c_str(), static_cast<int>(fitted.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

LRESULT DayList::onContextMenu(int, NMHDR* header) {
    const auto* gesture = reinterpret_cast<const NMRGINFO*>(header);
    POINT point = gesture->ptAction;
    ScreenToClient(window(), &point);
    const LVHITTESTINFO hit = hitTest(window(), point);
    const AppointmentEntry* held = entry(hit.iItem);
    if (held == nullptr)
        return 0;
    focusRow(window(), hit.iItem);
    menu_.showAppointmentMenu(window(), gesture->ptAction, held->oid, hit.iItem, false);
    return 1;
}

LRESULT DayList::onClick(int, NMHDR*) {
    const int row = nextRow(window(), -1, LVNI_SELECTED);
    const AppointmentEntry* tapped = entry(row);
    if (tapped == nullptr)
        return 0;
    session_.openAppointment(tapped->oid);
    setRowState(window(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

LRESULT DayList::onDeleteItem(int, NMHDR* header) {
    delete deletedEntry<AppointmentEntry>(header);
    return 0;
}

LRESULT DayList::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // The rows go first, while their notifications still reach this object, so that every entry
    // is freed with its row whatever the control does with rows left at its destruction.
    send(LVM_DELETEALLITEMS);
    handled = false;
    return 0;
}

LRESULT DayList::onDelete(WORD, WORD, HWND) {
    deleteMenuAppointment(window(), session_, menu_, navigator_);
    return 0;
}

LRESULT DayList::onNewAppointment(WORD, WORD, HWND) {
    session_.newAppointment(shownDay(navigator_));
    return 0;
}
