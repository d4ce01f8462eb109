// The values of the items' properties in and out of their COM interfaces: out-parameters,
// VARIANT_BOOL, and dates that may be absent (NoDate).
#pragma once

#include <optional>

#include "oleauto.h"
#include "poom/local_time.h"

namespace poom {

// Sets `*out` to `value` in the out-parameter's type; E_POINTER without one.
template <class T, class U> HRESULT give(T* out, U value) {
    if (!out)
        return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

inline VARIANT_BOOL variantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Setters that take any value.
template <class T> HRESULT put(T value, T& field) {
    field = value;
    return S_OK;
}
inline HRESULT putBool(VARIANT_BOOL value, bool& field) {
    field = value != VARIANT_FALSE;
    return S_OK;
}

// A date that may be absent: NoDate when it is.
inline HRESULT giveDate(const std::optional<LocalSeconds>& value, DATE* date) {
    return give(date, value ? dateFromSeconds(*value) : noDate);
}

// NoDate, or anything from the year 4501 on, clears the date.
inline HRESULT putDate(DATE date, std::optional<LocalSeconds>& field) {
    if (date >= noDate) {
        field.reset();
        return S_OK;
    }
    auto seconds = secondsFromDate(date);
    if (!seconds)
        return E_INVALIDARG;
    field = *seconds;
    return S_OK;
}

} // namespace poom
