/*
 * Holds what the program shares: its instance handles, the window classes it registered and one
 * message loop per thread. init takes effect once and is refused until term, which unregisters the
 * classes and empties both tables. classLock_ guards the class list and loopLock_ the loops; term
 * takes them one after the other, not together.
 */
#include "winlib/module.h"

#include <algorithm>

#include "winlib/window_class.h"
// After the standard headers, whose wide-character names it overloads.
#include "wcrt.h"

namespace winlib {

Module& module() {
    static Module instance;
    return instance;
}

bool Module::init(HINSTANCE instance, HINSTANCE resourceInstance) {
    if (initialised_) {
        return false;
    }
    instance_ = instance;
    resourceInstance_ = resourceInstance != nullptr ? resourceInstance : instance;
    initialised_ = true;
    return true;
}

void Module::term() {
    {
        CriticalSectionLock lock(classLock_);
        for (WindowClass* cls : classes_) {
            // Needs the class's name and instance_, so it comes before forget and before the
            // handles are cleared.
            UnregisterClassW(cls->name(), instance_);
            cls->forget();
        }
        classes_.clear();
    }
    {
        CriticalSectionLock lock(loopLock_);
        loops_.clear();
    }
    instance_ = nullptr;
    resourceInstance_ = nullptr;
    initialised_ = false;
}

bool Module::addMessageLoop(MessageLoop* loop) {
    if (loop == nullptr) {
        return false;
    }
    CriticalSectionLock lock(loopLock_);
    // emplace keeps an existing entry, so a second loop on the same thread is refused with false.
    return loops_.emplace(GetCurrentThreadId(), loop).second;
}

bool Module::removeMessageLoop() {
    CriticalSectionLock lock(loopLock_);
    return loops_.erase(GetCurrentThreadId()) != 0;
}

MessageLoop* Module::messageLoop(DWORD threadId) const {
    CriticalSectionLock lock(loopLock_);
    auto it = loops_.find(threadId);
    return it != loops_.end() ? it->second : nullptr;
}

void Module::classRegistered(WindowClass* windowClass) {
    // Called under classLock_ by the class that registered.
    if (std::find(classes_.begin(), classes_.end(), windowClass) == classes_.end()) {
        classes_.push_back(windowClass);
    }
}

WNDPROC Module::superclassProcedure(LPCWSTR className) {
    CriticalSectionLock lock(classLock_);
    for (WindowClass* cls : classes_) {
        // Classes without a superclass procedure are passed over even if the name matches.
        if (cls->superclassProcedure() != nullptr && _wcsicmp(cls->name(), className) == 0) {
            return cls->superclassProcedure();
        }
    }
    return nullptr;
}

} // namespace winlib
