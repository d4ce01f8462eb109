// LoadStringW over the string blocks the resource compiler writes: block (id / 16) + 1 holds
// sixteen strings, each a length word, its characters and a zero the length does not count.
#include <algorithm>
#include <cstring>

#include "user/resource_errors.h"
#include "user/resource_module.h"
#include "winbase.h"
#include "winuser.h"

using namespace user;

namespace {

// The string's characters inside the block (zero-terminated) and its length; null when absent.
const WCHAR* findString(HINSTANCE instance, UINT id, int& length) {
    const resources::Record* block = resources::find(instance, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1));
    if (block == nullptr) {
        return nullptr;
    }
    const auto* p = reinterpret_cast<const WCHAR*>(block->data);
    const WCHAR* end = p + block->size / sizeof(WCHAR);
    for (UINT i = 0; i < (id & 15); ++i) {
        if (p >= end) {
            return nullptr;
        }
        p += 1 + *p + 1;
    }
    if (p >= end || *p == 0) {
        SetLastError(resources::kResourceNameNotFound);
        return nullptr;
    }
    length = *p;
    return p + 1;
}

} // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity) {
    if (buffer == nullptr || capacity < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int length = 0;
    const WCHAR* text = findString(instance, id, length);
    if (capacity == 0) {
        // The read-only string itself: its address goes where the buffer is.
        LPCWSTR result = text;
        std::memcpy(buffer, &result, sizeof result);
        return text != nullptr ? length : 0;
    }
    if (text == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    int copied = std::min(length, capacity - 1);
    std::copy_n(text, copied, buffer);
    buffer[copied] = 0;
    return copied;
}
