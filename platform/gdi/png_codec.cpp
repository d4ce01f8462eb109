/*
 * Converts surfaces to PNG data and back with libpng's simplified interface. Encoding builds the
 * whole PNG in memory, and writePng then puts it in a file. Decoding expands the picture to RGBA
 * and splits it into surface pixels and a separate alpha array, which the readPng functions
 * discard. Failures come back as an empty result or false.
 */
#include "gdi/png_codec.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <png.h>

namespace gdi {

std::optional<std::vector<std::uint8_t>> encodePng(const Surface& surface) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    // Pixels hold red in bits 16 to 23, then green, then blue, while the PNG rows want the bytes
    // in that order. The top byte is not written.
    std::size_t k = 0;
    for (std::uint32_t p : surface.pixels()) {
        rgb[k++] = static_cast<std::uint8_t>(p >> 16);
        rgb[k++] = static_cast<std::uint8_t>(p >> 8);
        rgb[k++] = static_cast<std::uint8_t>(p);
    }
    // The first call gets no buffer and only reports the size needed. The second one writes the
    // data and sets size to the bytes really used, to which the vector is then trimmed.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

bool writePng(const Surface& surface, const std::filesystem::path& file) {
    auto data = encodePng(surface);
    if (!data) {
        std::fprintf(stderr, "gdi: could not encode a PNG for %s\n", file.string().c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
    out.close();
    // Checked after closing, so a failure while the last buffered bytes are written is noticed as
    // well. A file that could not be opened also ends up here.
    if (!out) {
        std::fprintf(stderr, "gdi: could not write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> data, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        if (error) {
            *error = std::string("not a readable PNG: ") + image.message;
        }
        return std::nullopt;
    }
    // The format must be set between the two read calls: it sizes the buffer below and makes
    // libpng convert whatever the PNG contains to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        if (error) {
            *error = std::string("PNG data is damaged: ") + image.message;
        }
        png_image_free(&image);
        return std::nullopt;
    }
    DecodedImage result{Surface(static_cast<int>(image.width), static_cast<int>(image.height)), {}};
    result.alpha.resize(static_cast<std::size_t>(image.width) * image.height);
    std::size_t k = 0;
    // i counts pixels and k bytes, four for each pixel.
    for (std::size_t i = 0; i < result.alpha.size(); ++i, k += 4) {
        result.pixels.pixels()[i] = (static_cast<std::uint32_t>(rgba[k]) << 16) |
                                    (static_cast<std::uint32_t>(rgba[k + 1]) << 8) | rgba[k + 2];
        result.alpha[i] = rgba[k + 3];
    }
    return result;
}

std::optional<Surface> readPng(std::span<const std::uint8_t> data) {
    auto decoded = decodePng(data);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded->pixels);
}

std::optional<Surface> readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened and one that is not a valid PNG give the same empty result,
    // without a message.
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readPng(std::span<const std::uint8_t>(data));
}

} // namespace gdi
