/*
 * Gives the pages their common course: font, load and full-screen size at start-up, then apply
 * when the sheet asks for it. Derived pages chain to this map and supply only load and apply.
 */
#include "dialogs/sheet_page.h"

#include "dialogs/full_screen_dialog.h"

bool SheetPage::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_INITDIALOG, &SheetPage::onInitDialog),
        winlib::on(WM_NOTIFY, &SheetPage::onNotify),
    };
    return map.dispatch(*this, message);
}

void SheetPage::complainAbout(int comboId) const {
    MessageBeep(static_cast<UINT>(-1));
    SetFocus(GetDlgItem(window(), comboId));
}

LRESULT SheetPage::onInitDialog(UINT, WPARAM, LPARAM) {
    font_.apply(window());
    load();
    initFullScreenDialog(window());
    return 1;
}

LRESULT SheetPage::onNotify(UINT, WPARAM, LPARAM lParam, bool& handled) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!isOwnNotification(header)) {
        // Clearing the flag lets the derived page's map try its remaining entries.
        handled = false;
        return 0;
    }
    // The PSN_ codes are negative while the header's code is unsigned, hence the cast.
    if (header->code == static_cast<UINT>(PSN_APPLY)) {
        return apply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
    }
    return 0;
}
