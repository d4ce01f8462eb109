// The shell's menu bar: a window along the bottom of the screen, owned by the window it serves,
// with text and image buttons. A drop-down button opens its pop-up of the bar's menu, a check-group
// button stays pressed until another of its group is chosen, a plain button sends its command;
// holding the stylus on a button shows its tooltip instead. The bar goes with its owner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commctrl.h"
#include "shell/menu_bar_layout.h"
#include "shell/menu_bar_resource.h"
#include "winlib/gdi.h"
#include "winlib/message_map.h"
#include "winuser_shell.h"

namespace shell {

struct MenuBarButton {
    int image = I_IMAGENONE;
    UINT command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    std::u16string label;
    int popup = -1;
    std::u16string tip;
};

class MenuBar {
public:
    // Takes the menu (may be null) and destroys it with the bar.
    MenuBar(HWND owner, std::vector<MenuBarButton> buttons, HMENU menu);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Creates the window; hidden asks for SHCMBF_HIDDEN. Null on failure.
    HWND create(bool hidden);
    HWND window() const { return window_; }

    int addImages(HIMAGELIST images);
    static MenuBar* of(HWND window);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Answers through the map (the header-only lines of winlib's message map); what no line
    // handles gets DefWindowProcW.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool processMessage(winlib::Message& m);
    MenuBarButton* byCommand(WPARAM command);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onLButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onCaptureChanged(UINT, WPARAM, LPARAM);
    // TB_ENABLEBUTTON, TB_PRESSBUTTON and TB_HIDEBUTTON: one state bit of a button.
    LRESULT onSetStateBit(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onCheckButton(UINT, WPARAM wParam, LPARAM lParam);
    // TB_ISBUTTONENABLED, TB_ISBUTTONCHECKED and TB_ISBUTTONPRESSED.
    LRESULT onIsButton(UINT message, WPARAM wParam, LPARAM);
    LRESULT onSetState(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onGetItemRect(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetToolTips(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onGetSubMenu(UINT, WPARAM, LPARAM lParam);
    void layOut();
    void paint(HDC dc);
    void dump(std::u16string& out) const;
    int indexOf(UINT command) const;
    int buttonAt(POINT client) const;
    void press(int index, POINT client);
    void release(POINT client);
    void check(int index, bool on);
    void showTip(int index);
    void hideTip();

    HWND owner_;
    HWND window_ = nullptr;
    HWND tipWindow_ = nullptr;
    std::vector<MenuBarButton> buttons_;
    std::vector<RECT> rects_;
    HMENU menu_;
    winlib::OwnedImageList images_;
    int pressed_ = -1;
    int tipShown_ = -1;
};

// The bar serving a window, if it has one.
HWND menuBarOf(HWND owner);
// Builds a bar from its resource description; labels come from the owner module's strings.
HWND createMenuBar(HWND owner, const MenuBarSpec& spec, HMENU menu, HINSTANCE strings, bool hidden);

} // namespace shell
