/*
 * Does the shell's share of a frame window and leaves the rest to virtual hooks. Creation sets up
 * the menu bar, accelerators and message filter before calling onCreate, so an override can use
 * menuBar() at once; destruction removes the filter before calling onDestroy.
 */
#include "app/shell_frame.h"

#include <winlib/module.h>

#include "res/resource.h"

ShellFrame::ShellFrame() {
    activateInfo_.cbSize = sizeof activateInfo_;
}

ShellFrame::~ShellFrame() {
    // Null once onDestroyMessage has run, so a loop that may be gone is not touched.
    if (filteredLoop_ != nullptr) {
        filteredLoop_->removeFilter(this);
    }
}

bool ShellFrame::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_CREATE, &ShellFrame::onCreateMessage),
        winlib::onCommand(ID_ABOUT, &ShellFrame::onAboutCommand),
        winlib::onCommand(ID_QUIT, &ShellFrame::onClose),
        winlib::onCommand(IDOK, &ShellFrame::onClose),
        winlib::on(WM_ACTIVATE, &ShellFrame::onActivateMessage),
        winlib::on(WM_SETTINGCHANGE, &ShellFrame::onSettingChange),
        winlib::on(WM_DESTROY, &ShellFrame::onDestroyMessage),
    };
    return map.dispatch(*this, message);
}

// The frame stops filtering when its window goes: the loop it filters for ends with the window and
// may be gone before the frame object is.
LRESULT ShellFrame::onDestroyMessage(UINT, WPARAM, LPARAM) {
    if (filteredLoop_ != nullptr) {
        filteredLoop_->removeFilter(this);
        filteredLoop_ = nullptr;
    }
    return onDestroy();
}

bool ShellFrame::preTranslateMessage(MSG& message) {
    // True means the key was translated and its command already sent to the window.
    return accelerators_ != nullptr && TranslateAcceleratorW(window(), accelerators_, &message) != 0;
}

LRESULT ShellFrame::onCreateMessage(UINT, WPARAM, LPARAM lParam) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = window();
    bar.nToolBarId = IDR_MAIN_MENU;
    bar.hInstRes = winlib::module().resourceInstance();
    // On failure menuBar_ stays null and creation carries on.
    if (SHCreateMenuBar(&bar)) {
        menuBar_ = bar.hwndMB;
    }
    accelerators_ =
        LoadAcceleratorsW(winlib::module().resourceInstance(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    if (winlib::MessageLoop* loop = winlib::module().messageLoop()) {
        loop->addFilter(this);
        filteredLoop_ = loop;
    }
    return onCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
}

LRESULT ShellFrame::onCreate(CREATESTRUCTW*) {
    return 0;
}

LRESULT ShellFrame::onAbout() {
    return 0;
}

// An override that does not call this must post the quit message itself, or the loop keeps
// running.
LRESULT ShellFrame::onDestroy() {
    PostQuitMessage(0);
    return 0;
}

LRESULT ShellFrame::onActivate(WPARAM wParam, LPARAM lParam) {
    // The shell keeps input-panel state in activateInfo_ between calls, so onSettingChange passes
    // the same structure.
    SHHandleWMActivate(window(), wParam, lParam, &activateInfo_, 0);
    return 0;
}

LRESULT ShellFrame::onClose(WORD, WORD, HWND) {
    // Posted, not sent, so the command handler returns before the window is destroyed.
    PostMessageW(window(), WM_CLOSE, 0, 0);
    return 0;
}

LRESULT ShellFrame::onSettingChange(UINT, WPARAM wParam, LPARAM lParam) {
    SHHandleWMSettingChange(window(), wParam, lParam, &activateInfo_);
    return 0;
}
