// Registry values as cedev prints them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windef.h"

namespace cedev {

// The type's word in listings: dword, string, expand, multi, binary, none, or type-N.
std::string typeName(DWORD type);

// The data as text: a DWORD in decimal, a string up to its terminating zero, each string of a
// multi-string on a line of its own (joined by `separator`), anything else as hex bytes.
std::string valueText(DWORD type, const std::vector<std::uint8_t>& data, const std::string& separator = "\n");

} // namespace cedev
