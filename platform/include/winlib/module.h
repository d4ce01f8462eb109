// The module object: the program's instance handle, the instance its resources come from, one
// message loop per user-interface thread, and the window classes the library registered.
#pragma once

#include <map>
#include <vector>

#include "winbase.h"
#include "winlib/critical_section.h"
#include "winuser.h"

namespace winlib {

class MessageLoop;
class WindowClass;

class Module {
public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Resources come from `instance` unless another resource instance is given. Returns false when
    // the module is initialised already.
    bool init(HINSTANCE instance, HINSTANCE resourceInstance = nullptr);
    // Unregisters the window classes registered through the module and forgets the loops.
    void term();
    bool initialised() const { return initialised_; }

    HINSTANCE instance() const { return instance_; }
    HINSTANCE resourceInstance() const { return resourceInstance_; }
    void setResourceInstance(HINSTANCE instance) { resourceInstance_ = instance; }

    // The current thread's loop. Adding fails when the thread has one already.
    bool addMessageLoop(MessageLoop* loop);
    bool removeMessageLoop();
    MessageLoop* messageLoop() const { return messageLoop(GetCurrentThreadId()); }
    MessageLoop* messageLoop(DWORD threadId) const;

    // Window classes register under this lock, so two threads creating the first window of a
    // class register it once.
    CriticalSection& classLock() { return classLock_; }
    void classRegistered(WindowClass* windowClass);
    // The original procedure of a class that the library registered as a superclass, by name.
    WNDPROC superclassProcedure(LPCWSTR className);

private:
    bool initialised_ = false;
    HINSTANCE instance_ = nullptr;
    HINSTANCE resourceInstance_ = nullptr;
    mutable CriticalSection loopLock_;
    std::map<DWORD, MessageLoop*> loops_;
    CriticalSection classLock_;
    std::vector<WindowClass*> classes_;
};

// The one module object of the process.
Module& module();

} // namespace winlib
