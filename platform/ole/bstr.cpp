// BSTR: a 32-bit byte count, then the characters, then a terminating zero character. The pointer
// handed out points at the first character, so a BSTR reads as an ordinary wide string.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "oleauto.h"
#include "wcrt.h"

namespace {

using Prefix = std::uint32_t;

// Room for the prefix, the bytes and a whole terminating character; null when out of memory.
BSTR allocate(const void* bytes, UINT length) {
    if (length > 0xFFFFFFFFu - sizeof(Prefix) - sizeof(OLECHAR))
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(Prefix) + length + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    Prefix prefix = length;
    std::memcpy(block, &prefix, sizeof prefix);
    unsigned char* text = block + sizeof(Prefix);
    if (bytes != nullptr)
        std::memcpy(text, bytes, length);
    else
        std::memset(text, 0, length);
    std::memset(text + length, 0, sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(text);
}

unsigned char* blockOf(BSTR text) {
    return reinterpret_cast<unsigned char*>(text) - sizeof(Prefix);
}

} // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT characters) {
    if (characters > 0x7FFFFFFFu / sizeof(OLECHAR))
        return nullptr;
    return allocate(text, characters * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
    return allocate(bytes, length);
}

// The new text may be part of the old one: it is copied before the old one goes.
INT SysReAllocString(BSTR* target, const OLECHAR* text) {
    if (target == nullptr)
        return FALSE;
    BSTR copy = SysAllocString(text);
    if (copy == nullptr && text != nullptr)
        return FALSE;
    SysFreeString(*target);
    *target = copy;
    return TRUE;
}

void SysFreeString(BSTR text) {
    if (text != nullptr)
        std::free(blockOf(text));
}

UINT SysStringByteLen(BSTR text) {
    if (text == nullptr)
        return 0;
    Prefix prefix;
    std::memcpy(&prefix, blockOf(text), sizeof prefix);
    return prefix;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / static_cast<UINT>(sizeof(OLECHAR));
}
