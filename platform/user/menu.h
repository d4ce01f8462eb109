// Menus as the window manager keeps them: a list of items, each a string, a separator or a
// sub-menu, with its command, state and item data. HMENU handles name these objects; a handle is
// valid from CreateMenu or CreatePopupMenu until DestroyMenu.
//
// Menus belong to the thread that uses them (as on the device, they are not locked while used);
// only the table of handles is guarded.
#pragma once

#include <string>
#include <vector>

#include "winuser_shell.h"

namespace user {

struct MenuItem {
    UINT type = MFT_STRING; // MFT_SEPARATOR, MFT_RADIOCHECK, MF_MENUBARBREAK, MF_MENUBREAK
    UINT state = 0;         // MFS_CHECKED, MF_GRAYED, MF_DISABLED, MF_HILITE
    UINT id = 0;
    HMENU subMenu = nullptr;
    ULONG_PTR data = 0;
    std::u16string text;

    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool grayed() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool checked() const { return (state & MFS_CHECKED) != 0; }
    bool startsColumn() const { return (type & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0; }
};

class Menu {
public:
    explicit Menu(bool popup) : popup_(popup) {}

    bool popup() const { return popup_; }
    std::vector<MenuItem> items;

private:
    bool popup_;
};

HMENU newMenu(bool popup);
// Null for an unknown or destroyed handle.
Menu* findMenu(HMENU handle);
// Frees the menu and, recursively, its sub-menus.
bool destroyMenu(HMENU handle);

// An item found by command (searching sub-menus, depth first) or by position.
struct MenuSlot {
    Menu* menu = nullptr;
    std::size_t index = 0;
    explicit operator bool() const { return menu != nullptr; }
    MenuItem& item() const { return menu->items[index]; }
};
MenuSlot locateItem(HMENU handle, UINT item, bool byPosition);

// The item the old-style flags (AppendMenuW, InsertMenuW) describe.
MenuItem itemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCWSTR text);

} // namespace user
