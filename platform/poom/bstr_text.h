// BSTR in and out of the store's texts.
#pragma once

#include <string>

#include "oleauto.h"

namespace poom {

// The length comes from the prefix, so embedded zero characters survive.
inline std::u16string fromBstr(BSTR text) {
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// A null BSTR empties the field.
inline HRESULT putText(BSTR text, std::u16string& field) {
    field = fromBstr(text);
    return S_OK;
}

// Empty text still yields an allocated BSTR, so null here means memory ran out.
inline HRESULT toBstr(const std::u16string& text, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace poom
