// LoadMenuW: the menu template of a MENU resource built into menu objects with the menu API.
#include "user/resource_menu_template.h"
#include "user/resource_module.h"
#include "winbase.h"
#include "winuser.h"

using namespace user;

namespace {

// Adds the items to the menu in order, building each pop-up completely before attaching it. On
// false the menu keeps what was added so far, and the caller has to destroy it.
bool append(HMENU menu, const std::vector<resources::MenuTemplateItem>& items) {
    // Only these template flags are passed on; MF_POPUP, MF_STRING and MF_SEPARATOR are chosen
    // from the kind of item.
    constexpr WORD kKept = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK;
    for (const auto& item : items) {
        if (item.separator()) {
            if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)) {
                return false;
            }
            continue;
        }
        UINT flags = item.flags & kKept;
        if (item.popup()) {
            HMENU sub = CreatePopupMenu();
            if (sub == nullptr) {
                return false;
            }
            if (!append(sub, item.items) ||
                !AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.text.c_str())) {
                // Whichever of the two calls failed, the pop-up is not attached yet, so destroying
                // the parent would not reach it.
                DestroyMenu(sub);
                return false;
            }
        } else if (!AppendMenuW(menu, flags | MF_STRING, item.id, item.text.c_str())) {
            return false;
        }
    }
    return true;
}

} // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const resources::Record* r = resources::find(instance, RT_MENU, name);
    if (r == nullptr) {
        return nullptr;
    }
    auto items = resources::parseMenuTemplate(resources::bytes(*r));
    // An empty result means the template could not be parsed, which is reported differently from a
    // resource that was not found.
    if (!items) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    if (!append(menu, *items)) {
        DestroyMenu(menu); // destroys the pop-ups already attached
        return nullptr;
    }
    return menu;
}
