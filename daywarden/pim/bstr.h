// An owned BSTR: the texts the store hands out and takes, freed with SysFreeString on every path.
#pragma once

#include <oleauto.h>

class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const WCHAR* text) : text_(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return text_; }
    // The out-parameter of a property read; whatever was held is freed first.
    BSTR* put() {
        SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }
    // A missing text reads as empty.
    const WCHAR* text() const { return text_ != nullptr ? text_ : u""; }
    bool empty() const { return text_ == nullptr || text_[0] == 0; }

private:
    BSTR text_ = nullptr;
};
