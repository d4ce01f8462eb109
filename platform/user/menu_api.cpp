// The menu functions of the window manager's header over user::Menu.
#include <algorithm>

#include "user/menu.h"
#include "user/popup_menu_window.h"
#include "winbase.h"

using namespace user;

namespace {

// The device's code for a bad menu handle; winerror.h does not carry it.
constexpr DWORD kInvalidMenuHandle = 1401;

// For callers that must report a bad handle, since findMenu itself sets no error.
Menu* menuOrError(HMENU handle) {
    Menu* menu = findMenu(handle);
    if (menu == nullptr) {
        SetLastError(kInvalidMenuHandle);
    }
    return menu;
}

// Inserts before a position or a command. The item is taken by value and moved into the list, and
// nothing is changed when a handle is bad.
BOOL insertAt(HMENU handle, UINT position, bool byPosition, MenuItem item) {
    Menu* menu = menuOrError(handle);
    if (menu == nullptr) {
        return FALSE;
    }
    // A sub-menu has to exist when it is attached; afterwards the item holds only its handle.
    if (item.subMenu != nullptr && findMenu(item.subMenu) == nullptr) {
        SetLastError(kInvalidMenuHandle);
        return FALSE;
    }
    if (byPosition || position == static_cast<UINT>(-1)) {
        // Positions past the end append: with 3 items, both 7 and the largest UINT that
        // AppendMenuW passes become 3.
        std::size_t at = std::min<std::size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    MenuSlot slot = locateItem(handle, position, false);
    if (!slot) {
        // Inserting before a command that is not there appends, as on the device.
        menu->items.push_back(std::move(item));
        return TRUE;
    }
    // The command may have been found in a sub-menu, so the item goes into the menu of the slot,
    // which need not be the one named by the handle.
    slot.menu->items.insert(slot.menu->items.begin() + static_cast<std::ptrdiff_t>(slot.index),
                            std::move(item));
    return TRUE;
}

// Shared by DeleteMenu, which also destroys the item's sub-menu, and RemoveMenu, which leaves it
// alive for the caller to reuse or destroy.
BOOL removeItem(HMENU handle, UINT position, UINT flags, bool destroySub) {
    if (menuOrError(handle) == nullptr) {
        return FALSE;
    }
    MenuSlot slot = locateItem(handle, position, (flags & MF_BYPOSITION) != 0);
    if (!slot) {
        return FALSE;
    }
    // Read before the erase, after which the slot no longer refers to this item.
    HMENU sub = slot.item().subMenu;
    slot.menu->items.erase(slot.menu->items.begin() + static_cast<std::ptrdiff_t>(slot.index));
    if (destroySub && sub != nullptr) {
        destroyMenu(sub);
    }
    return TRUE;
}

// MIIM_TYPE carries the type and, for strings, the text.
void applyInfo(MenuItem& item, const MENUITEMINFOW& info) {
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        // Setting the type replaces the text too, so a string type with a null dwTypeData leaves
        // the item with empty text.
        item.text.clear();
        if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info.dwTypeData != nullptr) {
            item.text = info.dwTypeData;
        }
    }
    if (info.fMask & MIIM_STATE) {
        item.state = info.fState;
    }
    if (info.fMask & MIIM_ID) {
        item.id = info.wID;
    }
    if (info.fMask & MIIM_SUBMENU) {
        // Only the handle is replaced; a sub-menu that was there before is not destroyed.
        item.subMenu = info.hSubMenu;
    }
    if (info.fMask & MIIM_DATA) {
        item.data = info.dwItemData;
    }
}

// Sets the state bits of the item under `mask` to those of `flags` (which also say whether `item`
// is a position); answers the bits it had, or -1 when there is no such item.
UINT changeItemState(HMENU menu, UINT item, UINT flags, UINT mask) {
    MenuSlot slot = locateItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!slot) {
        return static_cast<UINT>(-1);
    }
    UINT& state = slot.item().state;
    const UINT before = state & mask;
    // Bits outside the mask survive. Graying a checked item (state 8, mask 3, flags 1) gives 9 and
    // answers 0; enabling it again with flags 0 gives 8 and answers 1.
    state = (state & ~mask) | (flags & mask);
    return before;
}

} // namespace

HMENU CreateMenu() {
    return newMenu(false);
}
HMENU CreatePopupMenu() {
    return newMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    // Fails for a handle that is not in the table, such as one destroyed earlier together with its
    // parent menu.
    if (!destroyMenu(menu)) {
        SetLastError(kInvalidMenuHandle);
        return FALSE;
    }
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    return insertAt(menu, static_cast<UINT>(-1), true, itemFromFlags(flags, idOrPopup, text));
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    // Without MF_BYPOSITION the position is a command id, which is searched for in sub-menus too.
    return insertAt(menu, position, (flags & MF_BYPOSITION) != 0, itemFromFlags(flags, idOrPopup, text));
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Fields that the mask does not name keep the defaults of MenuItem: a string with id 0, no
    // state and no sub-menu.
    MenuItem made;
    applyInfo(made, *info);
    return insertAt(menu, item, byPosition != FALSE, std::move(made));
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, true);
}
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, false);
}

// Null both for a position that does not exist and for an item that opens no sub-menu. The last
// error is left alone.
HMENU GetSubMenu(HMENU menu, int position) {
    MenuSlot slot = locateItem(menu, static_cast<UINT>(position), true);
    return (position >= 0 && slot) ? slot.item().subMenu : nullptr;
}

int GetMenuItemCount(HMENU handle) {
    Menu* menu = menuOrError(handle);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

// Items that open a sub-menu have no command and answer -1, just like a missing position.
UINT GetMenuItemID(HMENU menu, int position) {
    MenuSlot slot = locateItem(menu, static_cast<UINT>(position), true);
    if (position < 0 || !slot || slot.item().subMenu != nullptr) {
        return static_cast<UINT>(-1);
    }
    return slot.item().id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuSlot slot = locateItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!slot) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& found = slot.item();
    UINT state = found.state | found.type;
    if (found.subMenu != nullptr) {
        // A pop-up's state carries its item count in the high byte.
        Menu* sub = findMenu(found.subMenu);
        // The flags stay in the low byte: a grayed pop-up item with 3 entries answers 0x311, made
        // of MF_GRAYED 1, MF_POPUP 0x10 and 3 shifted left by 8. A sub-menu destroyed in the
        // meantime counts as empty.
        state |= MF_POPUP | (static_cast<UINT>(sub != nullptr ? sub->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags) {
    MenuSlot slot = locateItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!slot) {
        return 0;
    }
    const std::u16string& s = slot.item().text;
    // Without a buffer the answer is the full length, so that the caller can allocate; the
    // terminator is not counted.
    if (text == nullptr || capacity <= 0) {
        return static_cast<int>(s.size());
    }
    // One place is kept for the terminator: "Close" with a capacity of 4 is cut to "Clo" and
    // answers 3.
    int n = std::min<int>(static_cast<int>(s.size()), capacity - 1);
    std::copy_n(s.data(), n, text);
    text[n] = 0;
    return n;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (menuOrError(menu) == nullptr) {
        return FALSE;
    }
    MenuSlot slot = locateItem(menu, item, byPosition != FALSE);
    if (!slot) {
        return FALSE;
    }
    const MenuItem& found = slot.item();
    if (info->fMask & MIIM_TYPE) {
        info->fType = found.type;
        if (!found.separator()) {
            // cch is the capacity on the way in and the length on the way out. Without a buffer
            // "Exit" sets it to 4, so the caller needs room for 5 and must raise cch before asking
            // again. For a separator, cch and the buffer are left untouched.
            if (info->dwTypeData != nullptr && info->cch > 0) {
                std::size_t n = std::min<std::size_t>(found.text.size(), info->cch - 1);
                std::copy_n(found.text.data(), n, info->dwTypeData);
                info->dwTypeData[n] = 0;
                info->cch = static_cast<UINT>(n);
            } else {
                info->cch = static_cast<UINT>(found.text.size());
            }
        }
    }
    if (info->fMask & MIIM_STATE) {
        info->fState = found.state;
    }
    if (info->fMask & MIIM_ID) {
        info->wID = found.id;
    }
    if (info->fMask & MIIM_SUBMENU) {
        info->hSubMenu = found.subMenu;
    }
    if (info->fMask & MIIM_DATA) {
        info->dwItemData = found.data;
    }
    // Items do not store check mark bitmaps, so both are reported as null.
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = nullptr;
        info->hbmpUnchecked = nullptr;
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuSlot slot = locateItem(menu, item, byPosition != FALSE);
    if (!slot) {
        return FALSE;
    }
    // The slot refers to the stored item, so the change takes effect in place, and fields outside
    // the mask are kept.
    applyInfo(slot.item(), *info);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // Answers the earlier check state, MF_CHECKED or 0, or 0xFFFFFFFF when there is no such item.
    return static_cast<DWORD>(changeItemState(menu, item, check, MF_CHECKED));
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // The answer is the earlier state and not success: 0 means that the item was enabled before,
    // and -1 that it does not exist.
    return static_cast<BOOL>(changeItemState(menu, item, enable, MF_GRAYED | MF_DISABLED));
}

// The items first..last (by command, or positions) of one menu form a group: `check` gets the
// radio mark and the others lose their check.
BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags) {
    bool byPosition = (flags & MF_BYPOSITION) != 0;
    Menu* menu = nullptr;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t target = 0;
    if (byPosition) {
        menu = findMenu(handle);
        // Everything is checked before any item is touched, so a refused call leaves the group as
        // it was.
        if (menu == nullptr || first > last || last >= menu->items.size() || check < first || check > last) {
            return FALSE;
        }
        from = first;
        to = last;
        target = check;
    } else {
        MenuSlot a = locateItem(handle, first, false);
        MenuSlot b = locateItem(handle, last, false);
        MenuSlot c = locateItem(handle, check, false);
        // The search covers sub-menus, so the three commands could be found in different menus,
        // where a range of indexes would mean nothing.
        if (!a || !b || !c || a.menu != b.menu || a.menu != c.menu) {
            return FALSE;
        }
        menu = a.menu;
        // Commands may stand in either order in the menu: first at index 5 and last at index 2
        // still give the range 2 to 5. By position, such a reversed range is refused above.
        from = std::min(a.index, b.index);
        to = std::max(a.index, b.index);
        target = c.index;
        if (target < from || target > to) {
            return FALSE;
        }
    }
    for (std::size_t i = from; i <= to; ++i) {
        MenuItem& item = menu->items[i];
        if (item.separator()) {
            continue;
        }
        if (i == target) {
            item.state |= MFS_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            // Only the check goes; an item that had the radio mark earlier keeps MFT_RADIOCHECK in
            // its type.
            item.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    if (findMenu(menu) == nullptr) {
        SetLastError(kInvalidMenuHandle);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UINT chosen =
        trackPopupMenu(menu, flags, POINT{x, y}, owner, params != nullptr ? &params->rcExclude : nullptr);
    // With TPM_RETURNCMD the command is the return value and no WM_COMMAND is posted, so the
    // caller has to act on it. A result of 0 means that nothing was chosen.
    if (flags & TPM_RETURNCMD) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen != 0 && !(flags & TPM_NONOTIFY)) {
        // Posted and not sent, so this call returns without waiting for the owner to handle the
        // command.
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    return chosen != 0 ? TRUE : FALSE;
}

// The reserved number and the rectangle are ignored, and no area is excluded.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
