// The program's one way into the registry: an owned key handle with typed reads and writes.
#pragma once

#include "winreg.h"

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
    RegKey& operator=(RegKey&& other) noexcept {
        if (this != &other) {
            close();
            key_ = other.key_;
            other.key_ = nullptr;
        }
        return *this;
    }

    // Each returns the platform's error code (ERROR_SUCCESS = 0). A key already open is closed first.
    LONG create(HKEY parent, LPCWSTR path);
    LONG open(HKEY parent, LPCWSTR path);
    void close();
    bool isOpen() const { return key_ != nullptr; }
    HKEY handle() const { return key_; }

    // The stored DWORD, or the default on any error; the stored type is not checked.
    DWORD readDword(LPCWSTR name, DWORD defaultValue) const;
    // The stored size in bytes, or -1 on error.
    int readStringSize(LPCWSTR name) const;
    // Zero-fills the buffer, then reads the value into it.
    LONG readString(LPCWSTR name, LPWSTR buffer, DWORD bytes) const;
    LONG writeDword(LPCWSTR name, DWORD value);
    // `bytes` counts the terminating zero when it is to be stored.
    LONG writeString(LPCWSTR name, LPCWSTR text, DWORD bytes);
    // The name of subkey `index` into a buffer of `characters`.
    LONG enumSubkey(DWORD index, LPWSTR buffer, DWORD characters) const;

private:
    HKEY key_ = nullptr;
};
