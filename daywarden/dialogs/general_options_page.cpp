/*
 * Moves the general options between the settings and the page's controls. SheetPage calls load
 * when the dialog is set up and apply when the sheet is confirmed; the members hold the control
 * states in between. The colour and the font size are stored as list positions, so both are kept
 * within their lists on the way back. The contacts program is stored as a path, and an empty path
 * stands for the Outlook choice.
 */
#include "dialogs/general_options_page.h"

#include <utility>

#include "core/background_colours.h"
#include "res/resource.h"

namespace {

constexpr int VisibleColourRows = 6;
constexpr int FontSizeCount = 3; // 7, 8 and 9 points

} // namespace

GeneralOptionsPage::GeneralOptionsPage(AppSettings& settings, ContactsFinder findContacts)
    : SheetPage(IDD_GENERAL_OPTIONS), settings_(settings), findContacts_(std::move(findContacts)) {}

// SheetPage's map comes first and takes the sheet's own notifications. It marks those from
// controls as not handled, which lets them go on to the reflection the colour picker draws by.
bool GeneralOptionsPage::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<SheetPage>(),
        winlib::onCommand(IDC_RESET_PATH, &GeneralOptionsPage::onResetPath),
        // The colour picker's button and list draw themselves from the reflected requests.
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

void GeneralOptionsPage::load() {
    // The colours must be in the list before select can pick one by its position. If attaching
    // fails, only the picker is left out and the other controls are still filled.
    if (picker_.attach(GetDlgItem(window(), IDC_BACKGROUND_COLOUR))) {
        for (COLORREF colour : BackgroundColours) {
            picker_.add(colour);
        }
        picker_.setVisibleRows(VisibleColourRows);
        picker_.select(settings_.BkColour);
        picker_.repaintButton();
    }

    HWND sizes = GetDlgItem(window(), IDC_FONT_SIZE);
    // The entry's position is the value stored in FontSize: 0 is 7 points, 1 is 8 and 2 is 9.
    for (int points = 7; points < 7 + FontSizeCount; ++points) {
        WCHAR text[8];
        wsprintfW(text, u"%d", points);
        SendMessageW(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }

    sizeIndex_ = settings_.FontSize;
    bold_ = (settings_.Flags & AppSettings::BoldFont) ? BST_CHECKED : BST_UNCHECKED;
    contacts_ = settings_.Peopledex.empty() ? 0 : 1;

    // A stored size outside the list, such as 5, makes CB_SETCURSEL return CB_ERR and leaves the
    // box with no selection.
    if (SendMessageW(sizes, CB_SETCURSEL, sizeIndex_, 0) == CB_ERR) {
        complainAbout(IDC_FONT_SIZE);
    }
    CheckDlgButton(window(), IDC_BOLD, bold_);
    // Adding contacts_ to the first id relies on IDC_PEOPLEDEX directly following
    // IDC_OUTLOOK_CONTACTS.
    CheckRadioButton(window(), IDC_OUTLOOK_CONTACTS, IDC_PEOPLEDEX, IDC_OUTLOOK_CONTACTS + contacts_);
}

bool GeneralOptionsPage::apply() {
    auto selected = static_cast<int>(SendDlgItemMessageW(window(), IDC_FONT_SIZE, CB_GETCURSEL, 0, 0));
    if (selected == CB_ERR) {
        complainAbout(IDC_FONT_SIZE);
    }
    bold_ = IsDlgButtonChecked(window(), IDC_BOLD);
    contacts_ = IsDlgButtonChecked(window(), IDC_OUTLOOK_CONTACTS) == BST_CHECKED ? 0
                : IsDlgButtonChecked(window(), IDC_PEOPLEDEX) == BST_CHECKED      ? 1
                                                                                  : -1;

    // With no size or colour chosen (a stored value outside the lists) the stored one stays if it
    // is in range, else the default; either way the setting keeps to its range.
    if (selected != CB_ERR) {
        sizeIndex_ = selected;
    } else if (settings_.FontSize >= FontSizeCount) {
        // A stored 5 with nothing selected ends here as 1, which is 8 points, while a stored 2 is
        // kept by the branch below.
        sizeIndex_ = 1;
    } else {
        sizeIndex_ = settings_.FontSize;
    }
    settings_.FontSize = static_cast<WORD>(sizeIndex_);
    if (bold_ == BST_CHECKED) {
        settings_.Flags |= AppSettings::BoldFont;
    } else {
        settings_.Flags &= ~static_cast<DWORD>(AppSettings::BoldFont);
    }
    // A negative value means that no colour is chosen, so 0 still counts as a valid position.
    if (int colour = picker_.value(); colour >= 0) {
        settings_.BkColour = static_cast<WORD>(colour);
    } else if (settings_.BkColour >= BackgroundColourCount) {
        settings_.BkColour = 0;
    }

    if (contacts_ == 0) {
        // The search below runs only when no path is stored, so a path already there survives each
        // further OK and the slow walk is not repeated.
        settings_.setPeopledex(nullptr);
    } else if (settings_.Peopledex.empty() && findContacts_) {
        std::u16string found = findContacts_();
        settings_.setPeopledex(found.c_str());
    }
    return true;
}

void GeneralOptionsPage::onResetPath(WORD, WORD, HWND) {
    // Acts on the settings at once, without waiting for apply.
    settings_.setPeopledex(nullptr);
}
