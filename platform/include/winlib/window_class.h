// A window class of the program, registered with the module's instance the first time a window of
// it is created.
#pragma once

#include <string>

#include "winuser.h"

namespace winlib {

// The class background may be a brush or a system colour, as systemColour(COLOR_WINDOW).
inline HBRUSH systemColour(int index) {
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1));
}

struct ClassInfo {
    LPCWSTR name = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    // A system cursor (IDC_ARROW, ...) or none.
    LPCWSTR cursor = nullptr;
    HICON icon = nullptr;
    int windowExtra = 0;
    // When set, the class is a superclass of this existing class: it takes the class's styles,
    // brush, cursor, icon and extra bytes, and unhandled messages go to the class's procedure.
    LPCWSTR superclassOf = nullptr;
};

class WindowClass {
public:
    explicit WindowClass(const ClassInfo& info);
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    // Registers the class unless it is registered; false (with the last error set) on failure,
    // as when the class to superclass does not exist.
    bool ensureRegistered();
    bool registered() const { return atom_ != 0; }
    LPCWSTR name() const { return name_.c_str(); }
    // For a superclass: the original class's window procedure.
    WNDPROC superclassProcedure() const { return original_; }
    // Called by the module when it unregisters the class.
    void forget();

private:
    ClassInfo info_;
    std::u16string name_;
    std::u16string base_;
    ATOM atom_ = 0;
    WNDPROC original_ = nullptr;
};

} // namespace winlib
