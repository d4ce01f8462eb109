// What every full-screen window of the program needs on the Pocket PC shell: the menu bar, the
// accelerators (translated by the frame as a message filter of its thread's loop), activation and
// settings-change handling, and the About, Quit and OK commands. The rest goes to virtual hooks.
#pragma once

#include <string>

#include <aygshell.h>
#include <windows.h>
#include <winlib/message_loop.h>
#include <winlib/window.h>

class ShellFrame : public winlib::WindowBase, public winlib::MessageFilter {
public:
    ShellFrame();
    ~ShellFrame() override;

    bool processMessage(winlib::Message& message) override;
    // Ctrl+Q and the other accelerators, before the message is dispatched.
    bool preTranslateMessage(MSG& message) override;

    HWND menuBar() const { return menuBar_; }
    HACCEL accelerators() const { return accelerators_; }

protected:
    virtual LRESULT onCreate(CREATESTRUCTW* creation);
    virtual LRESULT onAbout();
    virtual LRESULT onDestroy();
    virtual LRESULT onActivate(WPARAM wParam, LPARAM lParam);

private:
    LRESULT onCreateMessage(UINT, WPARAM, LPARAM lParam);
    LRESULT onAboutCommand(WORD, WORD, HWND) { return onAbout(); }
    LRESULT onClose(WORD, WORD, HWND);
    LRESULT onActivateMessage(UINT, WPARAM wParam, LPARAM lParam) { return onActivate(wParam, lParam); }
    LRESULT onSettingChange(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onDestroyMessage(UINT, WPARAM, LPARAM);

    HWND menuBar_ = nullptr;
    HACCEL accelerators_ = nullptr;
    SHACTIVATEINFO activateInfo_{};
    winlib::MessageLoop* filteredLoop_ = nullptr;
};
