/*
 * Registers a window class on first use, either from its own settings or as an extension of an
 * existing class. Windows of the class start in startWindowProcedure, which binds them to their
 * object, and the extended class's procedure is kept in original_. A nonzero atom_ marks the class
 * as registered.
 */
#include "winlib/window_class.h"

#include "winbase.h"
#include "winlib/module.h"
#include "winlib/start_procedure.h"

namespace winlib {

WindowClass::WindowClass(const ClassInfo& info) : info_(info) {
    if (info.name != nullptr) {
        name_ = info.name;
    }
    if (info.superclassOf != nullptr) {
        base_ = info.superclassOf;
    }
}

bool WindowClass::ensureRegistered() {
    Module& m = module();
    CriticalSectionLock lock(m.classLock());
    if (atom_ != 0) {
        return true;
    }
    if (name_.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    WNDCLASSW wc{};
    // When extending, style, cursor, icon and extra bytes come from the base class, and those in
    // info_ are not used.
    if (!base_.empty()) {
        // The class to extend may be a system class or one of the program's own.
        if (!GetClassInfoW(m.instance(), base_.c_str(), &wc) && !GetClassInfoW(nullptr, base_.c_str(), &wc)) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return false;
        }
        original_ = wc.lpfnWndProc;
    } else {
        wc.style = info_.style;
        wc.hbrBackground = info_.background;
        wc.hCursor = info_.cursor != nullptr ? LoadCursorW(nullptr, info_.cursor) : nullptr;
        wc.hIcon = info_.icon;
        wc.cbWndExtra = info_.windowExtra;
    }
    wc.lpfnWndProc = &detail::startWindowProcedure;
    wc.hInstance = m.instance();
    wc.lpszClassName = name_.c_str();
    wc.lpszMenuName = nullptr;
    atom_ = RegisterClassW(&wc);
    if (atom_ == 0) {
        original_ = nullptr;
        return false;
    }
    m.classRegistered(this);
    return true;
}

// Clearing atom_ makes the next ensureRegistered register again; nothing is unregistered here.
void WindowClass::forget() {
    atom_ = 0;
    original_ = nullptr;
}

} // namespace winlib
