// The resources built into the executable. The resource compiler turns a resource script into a
// C++ file of Records and one Registration object, compiled into the executable (see
// docs/windows.md); the loaders (LoadStringW, LoadImageW, LoadMenuW, ...) find them here.
//
// A process has one executable module: its instance handle is executableInstance(), which the host
// passes to WinMain, and a null instance means the same module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "windef.h"

namespace user::resources {

struct Record {
    std::uint16_t typeId;     // a numbered type (RT_STRING = 6, ...), or 0 when typeName is set
    const char16_t* typeName; // an upper-case name, or null
    std::uint16_t nameId;
    const char16_t* nameName;
    const std::uint8_t* data;
    std::size_t size;
};

void registerRecords(std::span<const Record> records);

class Registration {
public:
    template <std::size_t N> explicit Registration(const Record (&records)[N]) {
        registerRecords(std::span<const Record>(records, N));
    }
};

HINSTANCE executableInstance();

// The resource of the given type and name (each a MAKEINTRESOURCE number or a string, matched
// without regard to case). Null with the thread's last error set when there is none: a bad
// instance, no such type, no such name.
const Record* find(HINSTANCE instance, LPCWSTR type, LPCWSTR name);

std::span<const std::uint8_t> bytes(const Record& record);

} // namespace user::resources
