/*
 * Moves six settings between bits of settings_.Flags and the page's controls. load fills the
 * week-start combo and ticks the boxes from the bits; apply reads the controls back into the same
 * members and then rewrites the bits. The members hold button states and a combo index rather than
 * booleans, so each way needs its conversion: checkOf going in, a comparison going out.
 */
#include "dialogs/appointment_options_page.h"

#include <winlib/module.h>

#include "res/resource.h"

namespace {

UINT checkOf(DWORD flags, DWORD bit) {
    return (flags & bit) ? BST_CHECKED : BST_UNCHECKED;
}

// Touches one bit and keeps the rest: flags 0x05 with bit 0x04 and on false gives 0x01.
void setBit(DWORD& flags, DWORD bit, bool on) {
    flags = on ? (flags | bit) : (flags & ~bit);
}

// The buffer starts zeroed, so a string that cannot be loaded still adds an item, an empty one,
// and the positions of later items do not shift.
void addString(HWND combo, UINT stringId) {
    WCHAR text[64] = {};
    LoadStringW(winlib::module().resourceInstance(), stringId, text, 64);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

} // namespace

AppointmentOptionsPage::AppointmentOptionsPage(AppSettings& settings)
    : SheetPage(IDD_APPOINTMENT_OPTIONS), settings_(settings) {}

void AppointmentOptionsPage::load() {
    HWND combo = GetDlgItem(window(), IDC_WEEK_START);
    // Added in the order weekStart_ counts them: item 0 is Sunday, item 1 Monday.
    addString(combo, IDS_SUNDAY);
    addString(combo, IDS_MONDAY);

    DWORD flags = settings_.Flags;
    weekStart_ = (flags & AppSettings::WeekStartsMonday) ? 1 : 0;
    recurIcon_ = checkOf(flags, AppSettings::RecurIcon);
    noteIcon_ = checkOf(flags, AppSettings::NoteIcon);
    privateIcon_ = checkOf(flags, AppSettings::PrivateIcon);
    weekNumbers_ = checkOf(flags, AppSettings::WeekNumbers);
    hideFreeTime_ = checkOf(flags, AppSettings::HideFreeTime);

    CheckDlgButton(window(), IDC_RECUR_ICON, recurIcon_);
    CheckDlgButton(window(), IDC_NOTE_ICON, noteIcon_);
    CheckDlgButton(window(), IDC_PRIVATE_ICON, privateIcon_);
    CheckDlgButton(window(), IDC_WEEK_NUMBERS, weekNumbers_);
    CheckDlgButton(window(), IDC_HIDE_FREE_TIME, hideFreeTime_);
    if (SendMessageW(combo, CB_SETCURSEL, weekStart_, 0) == CB_ERR) {
        complainAbout(IDC_WEEK_START);
    }
}

bool AppointmentOptionsPage::apply() {
    recurIcon_ = IsDlgButtonChecked(window(), IDC_RECUR_ICON);
    noteIcon_ = IsDlgButtonChecked(window(), IDC_NOTE_ICON);
    privateIcon_ = IsDlgButtonChecked(window(), IDC_PRIVATE_ICON);
    weekNumbers_ = IsDlgButtonChecked(window(), IDC_WEEK_NUMBERS);
    hideFreeTime_ = IsDlgButtonChecked(window(), IDC_HIDE_FREE_TIME);
    auto selected = static_cast<int>(SendDlgItemMessageW(window(), IDC_WEEK_START, CB_GETCURSEL, 0, 0));
    // With nothing selected weekStart_ keeps its last value, so the week-start bit written below
    // follows that value instead of falling back to Sunday.
    if (selected == CB_ERR) {
        complainAbout(IDC_WEEK_START);
    } else {
        weekStart_ = selected;
    }

    // Only this page's bits change; every other bit of Flags stays as it was.
    DWORD& flags = settings_.Flags;
    setBit(flags, AppSettings::WeekNumbers, weekNumbers_ == BST_CHECKED);
    setBit(flags, AppSettings::WeekStartsMonday, weekStart_ == 1);
    setBit(flags, AppSettings::NoteIcon, noteIcon_ == BST_CHECKED);
    setBit(flags, AppSettings::PrivateIcon, privateIcon_ == BST_CHECKED);
    setBit(flags, AppSettings::RecurIcon, recurIcon_ == BST_CHECKED);
    setBit(flags, AppSettings::HideFreeTime, hideFreeTime_ == BST_CHECKED);
    return true;
}
