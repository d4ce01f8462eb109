// Window and dialog procedures that lead to an object.
//
// The device's libraries write a few instructions per window that load the object's address and
// jump to its dispatcher. Here a fixed pool of ordinary functions plays that part: slot i owns the
// window procedure windowProcedure<i> and the dialog procedure dialogProcedure<i>, and each calls
// the router stored in its slot. A window keeps its own procedure address, so subclasses chain
// through GWL_WNDPROC and CallWindowProcW exactly as with generated code.
#pragma once

#include <cstddef>
#include <optional>

#include "winlib/critical_section.h"
#include "winlib/router.h"
#include "winuser.h"

namespace winlib::detail {

struct Thunk {
    std::size_t slot;
    WNDPROC windowProcedure;
    DLGPROC dialogProcedure;
};

class ThunkPool {
public:
    static constexpr std::size_t kCapacity = 4096;

    static ThunkPool& instance();

    // A free slot that routes to `router`, or nothing when every slot is taken.
    std::optional<Thunk> acquire(Router* router);
    void release(std::size_t slot);
    // The router is gone while its window still calls the slot's procedure (another procedure was
    // put in front of it): the slot now passes every message to `forwardTo` and frees itself when
    // the window's last message, WM_NCDESTROY, has passed.
    void orphan(std::size_t slot, WNDPROC forwardTo);
    std::size_t inUse();

    LRESULT dispatch(std::size_t slot, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    ThunkPool();
    CriticalSection lock_;
};

} // namespace winlib::detail
