// The kernel object behind a process handle: signalled once the process has ended.
#pragma once

#include <optional>

#include "kernel/waitable.h"
#include "windef.h"

namespace kernel {

class ProcessObject final : public Waitable {
public:
    explicit ProcessObject(DWORD id) : id_(id) {}

    DWORD id() const { return id_; }
    bool signaled() const override { return exitCode_.has_value(); }
    // Under the lock: none while the process runs.
    std::optional<DWORD> exitCode() const { return exitCode_; }
    // Takes the lock and wakes the waiters.
    void finish(DWORD exitCode);

private:
    DWORD id_;
    std::optional<DWORD> exitCode_;
};

} // namespace kernel
