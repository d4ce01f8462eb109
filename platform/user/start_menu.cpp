/*
 * A one-item popup menu runs on the calling thread and a choice becomes WM_HELP.
 */
#include "user/start_menu.h"

#include "user/painting.h"

namespace user {

namespace {
constexpr UINT kHelp = 1;
} // namespace

UINT startMenuMessage() {
    // Registering the same string gives every process the same message number.
    static const UINT message = RegisterWindowMessageW(u"DaywardenShellStartMenu");
    return message;
}

void showStartMenu(HWND owner) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    AppendMenuW(menu, MF_STRING, kHelp, u"Help");
    // Below the start button, in the top-left corner of the work area.
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0,
                                                     kNavBarHeight, owner, nullptr));
    DestroyMenu(menu);
    // Dismissing the menu returns zero, so an item's id must not be zero.
    if (chosen == kHelp) {
        HWND active = GetActiveWindow();
        SendMessageW(active != nullptr ? active : owner, WM_HELP, 0, 0);
    }
}

} // namespace user
