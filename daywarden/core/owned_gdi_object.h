// A drawing object (font, brush, bitmap) that belongs to its holder and is deleted with it.
#pragma once

#include <utility>

#include <windows.h>

// Move-only, so that one holder at a time deletes the object. The object must no longer be
// selected into a DC when its holder goes, because DeleteObject fails on a selected one.
template <typename Handle> class OwnedGdiObject {
public:
    explicit OwnedGdiObject(Handle handle = nullptr) : handle_(handle) {}
    ~OwnedGdiObject() { reset(); }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;
    // The source is left null, so its destructor deletes nothing.
    OwnedGdiObject(OwnedGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedGdiObject& operator=(OwnedGdiObject&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Deletes the old object before taking the new one, so the handle passed in must not be the
    // one already held.
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_;
};
