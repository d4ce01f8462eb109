// Key and value names: backslash-separated key paths and the case folding that makes names match
// case-insensitively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace registry {

// The longest key name (one path component) and value name the device accepts, in characters.
constexpr size_t maxKeyNameChars = 255;
constexpr size_t maxValueNameChars = 16383;

// Splits `path` at backslashes. A trailing backslash is ignored; an empty path is the key itself.
// False when a component is empty (a leading or doubled backslash) or longer than a key name may be.
bool splitKeyPath(std::u16string_view path, std::vector<std::u16string>& components);

// The form names are compared in: Latin letters and the Latin-1 supplement folded to lower case.
std::u16string foldName(std::u16string_view name);

} // namespace registry
