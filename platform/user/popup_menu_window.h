// An open pop-up menu: one window per open level (the menu and the sub-menus opened from it),
// drawn as the device draws menus, driven by the stylus and the keys inside a loop of its own
// until an item is chosen or the menu is dismissed.
#pragma once

#include <memory>
#include <vector>

#include "user/menu_layout.h"
#include "winuser_shell.h"

namespace user {

// The chosen command, or 0 when nothing was chosen (a tap outside, Escape, the owner gone).
// WM_INITMENUPOPUP goes to the owner before each level shows.
UINT trackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude);

class PopupMenuWindow {
public:
    PopupMenuWindow(HMENU menu, int index);
    ~PopupMenuWindow();
    PopupMenuWindow(const PopupMenuWindow&) = delete;
    PopupMenuWindow& operator=(const PopupMenuWindow&) = delete;

    // Measures the items and creates the (hidden) window; false when that fails.
    bool create(HWND owner);
    void showAt(const RECT& screen);

    HWND window() const { return window_; }
    HMENU menu() const { return menu_; }
    int highlighted() const { return highlighted_; }
    void highlight(int item);
    // The item under a screen point, -1 for none (a separator counts as an item).
    int itemAt(POINT screen) const;
    bool contains(POINT screen) const;
    RECT itemOnScreen(int item) const;
    // The next item that can be highlighted from `from` in direction `step` (wrapping), -1 if none.
    int nextItem(int from, int step) const;
    // The first item of the neighbouring column at about the same height, -1 if none.
    int itemInColumn(int from, int step) const;
    int count() const { return static_cast<int>(layout_.items.size()); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;
    void dump(std::u16string& out) const;

    HMENU menu_;
    int index_;
    HWND window_ = nullptr;
    MenuLayout layout_;
    int highlighted_ = -1;
};

} // namespace user
