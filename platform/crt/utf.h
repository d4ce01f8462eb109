// UTF-8 <-> UTF-16 conversions for the host's edges (files, command lines, fonts, windows).
// Invalid input never fails: each malformed sequence or lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace crt {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

} // namespace crt
