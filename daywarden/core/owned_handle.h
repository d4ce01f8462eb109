// A kernel handle that belongs to its holder and is closed with it by `Close` (CloseHandle for
// files and databases, FindClose for a search). Neither null nor INVALID_HANDLE_VALUE is a handle:
// the functions that open them fail with one or the other.
#pragma once

#include <windows.h>

template <BOOL (*Close)(HANDLE)> class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (valid())
            Close(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};
