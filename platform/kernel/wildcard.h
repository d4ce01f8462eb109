// File name patterns of the device: * matches any run of characters, ? any one character, letters
// without regard to case. A pattern ending in ".*" also matches names without an extension, so
// "*.*" matches every name, as the device's file search has it.
#pragma once

#include <string_view>

namespace kernel {

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name);
bool hasWildcard(std::u16string_view pattern);

} // namespace kernel
