// Ink notes handed out in a LocalAlloc buffer that the caller frees with LocalFree.
#pragma once

#include <cstring>
#include <vector>

#include "winbase.h"

namespace poom {

inline HRESULT giveInk(const std::vector<std::uint8_t>& ink, int* bytes, BYTE** buffer) {
    if (!bytes || !buffer)
        return E_POINTER;
    *bytes = 0;
    *buffer = nullptr;
    if (ink.empty())
        return S_OK;
    auto* copy = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, ink.size()));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, ink.data(), ink.size());
    *bytes = static_cast<int>(ink.size());
    *buffer = copy;
    return S_OK;
}

inline HRESULT takeInk(int bytes, const BYTE* buffer, std::vector<std::uint8_t>& ink) {
    if (bytes < 0 || (bytes > 0 && !buffer))
        return E_INVALIDARG;
    ink.assign(buffer, buffer + bytes);
    return S_OK;
}

} // namespace poom
