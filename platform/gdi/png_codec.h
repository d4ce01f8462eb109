// PNG files for surfaces: screenshots out, the program's image resources in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gdi/surface.h"

namespace gdi {

// An image as decoded: pixels 0x00RRGGBB and, per pixel, alpha 0..255.
struct DecodedImage {
    Surface pixels;
    std::vector<std::uint8_t> alpha;
};

// Writes an opaque 8-bit RGB PNG; false (and a message naming the file on stderr) on failure.
bool writePng(const Surface& surface, const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> encodePng(const Surface& surface);

// Any PNG libpng reads (palette, grey, 16-bit, with or without alpha). Null for data that is not
// a readable PNG; error, when given, says what was wrong.
std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> data, std::string* error = nullptr);
std::optional<Surface> readPng(std::span<const std::uint8_t> data);
std::optional<Surface> readPng(const std::filesystem::path& file);

} // namespace gdi
