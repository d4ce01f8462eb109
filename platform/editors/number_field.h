// Whole numbers in the editors' fields (the reminder's minutes).
#pragma once

#include <optional>
#include <string>

namespace editors {

std::u16string numberText(long value);
// Digits only, within [low, high]; surrounding blanks are allowed.
std::optional<long> parseNumber(const std::u16string& text, long low, long high);

} // namespace editors
