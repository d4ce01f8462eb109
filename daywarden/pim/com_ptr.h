// An owning reference to a COM interface: released when the holder goes, so that every interface
// obtained inside an operation is given back on every path out of it.
#pragma once

#include <objbase.h>

template <typename Interface> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = other.pointer_;
            other.pointer_ = nullptr;
        }
        return *this;
    }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // The out-parameter of a method that hands out a reference; whatever was held is released.
    Interface** put() {
        reset();
        return &pointer_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    void reset() {
        if (pointer_ != nullptr) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }

private:
    Interface* pointer_ = nullptr;
};

// The interface `iid` of an object, or nothing when the object is null or does not have it.
template <typename Interface> ComPtr<Interface> queryInterface(IUnknown* object, REFIID iid) {
    ComPtr<Interface> result;
    if (object != nullptr && FAILED(object->QueryInterface(iid, result.putVoid())))
        result.reset();
    return result;
}
