// Events: manual reset (stays signalled until reset, releases every waiter) and auto reset
// (releases one waiter and resets itself).
#include <memory>

#include "kernel/handle_table.h"
#include "kernel/waitable.h"
#include "winbase.h"

namespace kernel {
namespace {

class Event final : public Waitable {
public:
    Event(bool manualReset, bool state) : manualReset_(manualReset), state_(state) {}
    bool signaled() const override { return state_; }
    void acquire() override {
        if (!manualReset_)
            state_ = false;
    }
    void set(bool state) { state_ = state; }

private:
    bool manualReset_;
    bool state_;
};

BOOL changeEvent(HANDLE handle, bool state) {
    auto event = lookupObject<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(Waitable::lock());
    event->set(state);
    if (state)
        Waitable::notifyAll();
    return TRUE;
}

} // namespace
} // namespace kernel

// Events are private to the process here: a name is accepted and makes no difference.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
    HANDLE handle =
        kernel::insertObject(std::make_shared<kernel::Event>(manualReset != FALSE, initialState != FALSE));
    if (handle == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

BOOL SetEvent(HANDLE event) {
    return kernel::changeEvent(event, true);
}

BOOL ResetEvent(HANDLE event) {
    return kernel::changeEvent(event, false);
}
