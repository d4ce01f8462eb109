/*
 * Reads a string resource through a fixed buffer, which cuts longer texts to 127 characters.
 */
#include "views/item_menu_strings.h"

#include <windows.h>
#include <winlib/module.h>

std::u16string loadViewString(UINT id) {
    WCHAR buffer[128] = {};
    if (LoadStringW(winlib::module().resourceInstance(), id, buffer, 128) <= 0)
        return {};
    return buffer;
}
