/*
 * Wraps the registry calls around one key handle, which create or open must fill before values are
 * read or written. Errors come back as platform codes, except in the two reads that turn them into
 * a default or -1.
 */
#include "reg_key.h"

#include <cstring>

LONG RegKey::create(HKEY parent, LPCWSTR path) {
    // The handle is about to be overwritten, so an open key is closed first or it would leak.
    close();
    return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, 0, nullptr, &key_, nullptr);
}

LONG RegKey::open(HKEY parent, LPCWSTR path) {
    close();
    return RegOpenKeyExW(parent, path, 0, 0, &key_);
}

void RegKey::close() {
    if (key_ != nullptr)
        RegCloseKey(key_);
    // Null marks the key as closed, so a second close, or the destructor after it, does nothing.
    key_ = nullptr;
}

DWORD RegKey::readDword(LPCWSTR name, DWORD defaultValue) const {
    DWORD value = 0;
    DWORD type = REG_DWORD;
    // The size passed in limits the read to four bytes; a longer value fails and gives the
    // default.
    DWORD bytes = sizeof value;
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
        ERROR_SUCCESS)
        return defaultValue;
    return value;
}

int RegKey::readStringSize(LPCWSTR name) const {
    DWORD bytes = 0;
    // With no data buffer the call reports only the size.
    if (RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(bytes);
}

LONG RegKey::readString(LPCWSTR name, LPWSTR buffer, DWORD bytes) const {
    // What a shorter value does not fill stays zero, which ends the text if there is room left.
    std::memset(buffer, 0, bytes);
    DWORD type = REG_SZ;
    return RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
}

LONG RegKey::writeDword(LPCWSTR name, DWORD value) {
    return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG RegKey::writeString(LPCWSTR name, LPCWSTR text, DWORD bytes) {
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

LONG RegKey::enumSubkey(DWORD index, LPWSTR buffer, DWORD characters) const {
    // The platform writes the name's length back into `characters`, a local copy, so callers rely
    // on the terminator.
    return RegEnumKeyExW(key_, index, buffer, &characters, nullptr, nullptr, nullptr, nullptr);
}
