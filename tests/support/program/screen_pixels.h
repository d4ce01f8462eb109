// Reading a screenshot the program wrote: how many pixels of a rectangle are dark (text, icon
// strokes), the colours a rectangle holds, whether two shots agree in one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

#include "windef.h"

namespace support {

// Pixels of `area` whose red, green and blue add up to less than half of white; -1 when the
// picture cannot be read or does not hold the area.
int darkPixels(const std::filesystem::path& png, const RECT& area);

// The distinct 0x00RRGGBB colours of `area`; empty when the picture cannot be read.
std::set<std::uint32_t> coloursIn(const std::filesystem::path& png, const RECT& area);

// Whether the two pictures hold the same pixels in `area`; false when either cannot be read.
bool sameArea(const std::filesystem::path& a, const std::filesystem::path& b, const RECT& area);

// Whether the dark text in `line` ends with three dots: its last three marks from the right are
// each at most two pixels wide and high, on the same rows, after the text's other marks.
bool endsWithDots(const std::filesystem::path& png, const RECT& line);

} // namespace support
