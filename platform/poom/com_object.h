// Reference counting and QueryInterface for the store's objects: each implements one interface.
#pragma once

#include <atomic>

#include "objbase.h"

namespace poom {

// A new object starts with one reference, which belongs to whoever created it, and the Release
// that brings the count to zero deletes it. A derived class supplies interfaceId(), the one
// interface QueryInterface answers to besides IUnknown.
template <class Interface> class ComObject : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, interfaceId())) {
            this->AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the object, and references_ with it, may be gone by
        // the return.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected, so that outside code lets go through Release and cannot delete the object
    // directly.
    virtual ~ComObject() = default;
    virtual const IID& interfaceId() const = 0;

private:
    std::atomic<ULONG> references_{1};
};

// Hands out a new reference to `object` through `out`.
template <class Interface, class Out> HRESULT giveOut(Interface* object, Out** out) {
    // A null object still writes null to out before E_FAIL is returned.
    if (!out)
        return E_POINTER;
    *out = object;
    if (object)
        object->AddRef();
    return object ? S_OK : E_FAIL;
}

// Owns one reference; releases it when it goes.
template <class Interface> class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds and adds none; a borrowed pointer needs an
    // AddRef first.
    explicit ComPtr(Interface* adopted) : p_(adopted) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_)
            p_->AddRef();
    }
    ComPtr& operator=(const ComPtr& other) {
        // Adding before releasing keeps self-assignment working: a count of 1 goes to 2 and back
        // to 1 instead of reaching zero.
        if (other.p_)
            other.p_->AddRef();
        reset();
        p_ = other.p_;
        return *this;
    }
    ~ComPtr() { reset(); }
    void reset() {
        if (p_)
            p_->Release();
        p_ = nullptr;
    }
    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    Interface* p_ = nullptr;
};

} // namespace poom
