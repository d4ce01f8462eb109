/*
 * Runs the modal box that names the program and its version. processMessage routes the set-up and
 * both closing commands through one map, and onInitDialog makes the menu bar, applies the font and
 * fills in the texts before it lays the dialog out full screen.
 */
#include "dialogs/about_box.h"

#include <aygshell.h>
#include <string>
#include <winlib/module.h>

#include "dialogs/full_screen_dialog.h"
#include "res/resource.h"

INT_PTR AboutBox::run(HWND owner) {
    INT_PTR result = runModal(IDD_ABOUT, owner);
    // The font goes only after the modal run has ended, when no control draws with it any more.
    font_.reset();
    return result;
}

bool AboutBox::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_INITDIALOG, &AboutBox::onInitDialog),
        winlib::onCommand(IDOK, &AboutBox::onClose),
        winlib::onCommand(IDCANCEL, &AboutBox::onClose),
    };
    return map.dispatch(*this, message);
}

LRESULT AboutBox::onInitDialog(UINT, WPARAM, LPARAM) {
    menuBar_ = createDialogMenuBar(window(), 0);
    if (menuBar_ != nullptr) {
        CommandBar_Show(menuBar_, TRUE);
    }
    font_.apply(window());
    WCHAR name[64] = {};
    LoadStringW(winlib::module().resourceInstance(), IDS_APP_TITLE, name, 64);
    SetDlgItemTextW(window(), IDC_PROGRAM_NAME, name);
    // The one version of the build, the same as `daywarden --version` prints.
    std::u16string version = u"Version ";
    // Each narrow character is widened by itself, which suits ASCII text only.
    for (const char* c = DW_VERSION; *c != '\0'; ++c)
        version += static_cast<char16_t>(*c);
    SetDlgItemTextW(window(), IDC_PROGRAM_VERSION, version.c_str());
    initFullScreenDialog(window());
    return 1;
}
