/*
 * Owns the menu objects in one table and finds items in them. A handle is the address of its
 * object, but it is looked up in the table and not simply cast back, so a stale one gives null.
 * The pointers handed out are used without the lock and end with destroyMenu.
 */
#include "user/menu.h"

#include <map>
#include <memory>
#include <mutex>

namespace user {

namespace {

std::mutex& tableLock() {
    static std::mutex m;
    return m;
}

std::map<HMENU, std::unique_ptr<Menu>>& table() {
    static std::map<HMENU, std::unique_ptr<Menu>> t;
    return t;
}

} // namespace

HMENU newMenu(bool popup) {
    auto menu = std::make_unique<Menu>(popup);
    auto handle = reinterpret_cast<HMENU>(menu.get());
    std::lock_guard lock(tableLock());
    table()[handle] = std::move(menu);
    return handle;
}

Menu* findMenu(HMENU handle) {
    std::lock_guard lock(tableLock());
    auto it = table().find(handle);
    return it != table().end() ? it->second.get() : nullptr;
}

bool destroyMenu(HMENU handle) {
    std::unique_ptr<Menu> gone;
    {
        std::lock_guard lock(tableLock());
        auto it = table().find(handle);
        if (it == table().end()) {
            return false;
        }
        // The entry leaves the table before the sub-menus are destroyed, outside the lock: the
        // recursion takes the same non-recursive mutex, and a menu that contains itself is simply
        // not found the second time.
        gone = std::move(it->second);
        table().erase(it);
    }
    for (auto& item : gone->items) {
        if (item.subMenu != nullptr) {
            destroyMenu(item.subMenu);
        }
    }
    return true;
}

namespace {

// Items that open a sub-menu are searched but never match themselves. The depth limit ends the
// search if menus contain each other.
MenuSlot locateCommand(HMENU handle, UINT id, int depth) {
    Menu* menu = findMenu(handle);
    if (menu == nullptr || depth > 16) {
        return {};
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.subMenu != nullptr) {
            if (MenuSlot inner = locateCommand(item.subMenu, id, depth + 1)) {
                return inner;
            }
        } else if (!item.separator() && item.id == id) {
            return {menu, i};
        }
    }
    return {};
}

} // namespace

MenuSlot locateItem(HMENU handle, UINT item, bool byPosition) {
    if (!byPosition) {
        return locateCommand(handle, item, 0);
    }
    Menu* menu = findMenu(handle);
    if (menu == nullptr || item >= menu->items.size()) {
        return {};
    }
    return {menu, item};
}

MenuItem itemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    MenuItem item;
    item.type = flags & (MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MFT_RADIOCHECK);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    if (flags & MF_POPUP) {
        item.subMenu = reinterpret_cast<HMENU>(idOrPopup);
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    // For an owner-drawn item the text argument is the program's own value, kept as data below,
    // and must not be read as a string.
    if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && text != nullptr) {
        item.text = text;
    }
    if (flags & MF_OWNERDRAW) {
        item.data = reinterpret_cast<ULONG_PTR>(text);
    }
    return item;
}

} // namespace user
