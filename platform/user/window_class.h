// Window classes: what RegisterClassW records, looked up by name (case-insensitively) and module.
#pragma once

#include <memory>
#include <string>

#include "winuser.h"

namespace user {

struct WindowClass {
    std::u16string name;
    WNDCLASSW info{}; // lpszClassName and lpszMenuName point into this object's own strings
    std::u16string menuName;
    ATOM atom = 0;
};

// The class a window of this name would get: the module's own first, then any module's.
std::shared_ptr<const WindowClass> findClass(HINSTANCE instance, const WCHAR* name);
// Registers the platform's own classes (the controls do so on start-up) without a module.
ATOM registerClass(const WNDCLASSW& info);

// Case-insensitive equality of class names (and window titles where the device ignores case).
bool sameName(std::u16string_view a, std::u16string_view b);

} // namespace user
