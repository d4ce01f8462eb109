/*
 * Gives each object a plain function pointer usable as a window or dialog procedure, by compiling
 * one pair of functions per slot index. Acquiring a slot stores the object's router in it. A
 * message then enters the slot's function, which passes its index to dispatch, and dispatch calls
 * the router or, once that is gone, the forward procedure. Changes to slots are made under the
 * pool's lock, while dispatch reads the slot without it.
 */
#include "winlib/thunk_pool.h"

#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace winlib::detail {

namespace {

// A free slot has taken false and both pointers null, a routed one has a router, and an orphaned
// one is still taken but has only a forward procedure. The pointers are atomic because dispatch
// reads them without the lock; taken is touched only under it.
struct Slot {
    std::atomic<Router*> router{nullptr};
    std::atomic<WNDPROC> forward{nullptr};
    bool taken = false;
};

std::array<Slot, ThunkPool::kCapacity>& slots() {
    static std::array<Slot, ThunkPool::kCapacity> all;
    return all;
}

template <std::size_t I> LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ThunkPool::instance().dispatch(I, window, message, wParam, lParam);
}

template <std::size_t I> BOOL dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return static_cast<BOOL>(ThunkPool::instance().dispatch(I, window, message, wParam, lParam));
}

template <std::size_t... I>
constexpr std::array<WNDPROC, sizeof...(I)> windowProcedures(std::index_sequence<I...>) {
    return {&windowProcedure<I>...};
}

template <std::size_t... I>
constexpr std::array<DLGPROC, sizeof...(I)> dialogProcedures(std::index_sequence<I...>) {
    return {&dialogProcedure<I>...};
}

constexpr auto kWindowProcedures = windowProcedures(std::make_index_sequence<ThunkPool::kCapacity>{});
constexpr auto kDialogProcedures = dialogProcedures(std::make_index_sequence<ThunkPool::kCapacity>{});

} // namespace

ThunkPool::ThunkPool() = default;

ThunkPool& ThunkPool::instance() {
    static ThunkPool pool;
    return pool;
}

std::optional<Thunk> ThunkPool::acquire(Router* router) {
    CriticalSectionLock lock(lock_);
    auto& all = slots();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].taken) {
            all[i].taken = true;
            all[i].forward.store(nullptr);
            all[i].router.store(router);
            return Thunk{i, kWindowProcedures[i], kDialogProcedures[i]};
        }
    }
    return std::nullopt;
}

void ThunkPool::release(std::size_t slot) {
    CriticalSectionLock lock(lock_);
    Slot& s = slots()[slot];
    s.router.store(nullptr);
    s.forward.store(nullptr);
    s.taken = false;
}

void ThunkPool::orphan(std::size_t slot, WNDPROC forwardTo) {
    CriticalSectionLock lock(lock_);
    Slot& s = slots()[slot];
    // The forward procedure is stored before the router is cleared. In the reverse order, a
    // dispatch in between could find both null and answer 0 instead of forwarding.
    s.forward.store(forwardTo != nullptr ? forwardTo : &DefWindowProcW);
    s.router.store(nullptr);
}

std::size_t ThunkPool::inUse() {
    CriticalSectionLock lock(lock_);
    std::size_t n = 0;
    for (const Slot& s : slots()) {
        n += s.taken ? 1 : 0;
    }
    return n;
}

LRESULT ThunkPool::dispatch(std::size_t slot, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Slot& s = slots()[slot];
    if (Router* router = s.router.load()) {
        // Return at once: WindowBase::route may release this slot and let onFinalMessage delete
        // the router.
        return router->route(window, message, wParam, lParam);
    }
    WNDPROC forward = s.forward.load();
    if (forward == nullptr) {
        // A free slot: only a dialog procedure left behind by a dialog whose object is gone.
        return 0;
    }
    LRESULT result = CallWindowProcW(forward, window, message, wParam, lParam);
    // The slot is released only after WM_NCDESTROY has been forwarded, so the old procedure gets
    // the last message too.
    if (message == WM_NCDESTROY) {
        release(slot);
    }
    return result;
}

} // namespace winlib::detail
