// One font file at one pixel size and rendering mode, with its device-style metrics and a cache
// of rendered glyphs. Shared by every font object that resolves to the same face and size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "wingdi.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

namespace gdi {

struct Glyph {
    int advance = 0; // whole pixels, as the device lays text out
    int left = 0;    // bitmap's left edge relative to the pen position
    int top = 0;     // bitmap's top edge above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width x height, 0 (none) to 255 (full)
};

struct FaceRequest {
    std::string path;
    int index = 0;
    int height = -11; // as lfHeight: negative the em size in pixels, positive the cell height
    bool antialiased = false;
    bool emboldened = false;    // the file has no bold: thicken outlines
    bool slanted = false;       // the file has no italic: slant outlines
    bool lightOutlines = false; // bold bitmaps over regular outlines: thicken smooth glyphs only
    int weight = FW_NORMAL;
    bool italic = false;
};

class FontFace {
public:
    // Null when the file cannot be opened or sized. empty() measures every character as nothing.
    static std::shared_ptr<FontFace> open(std::shared_ptr<FT_LibraryRec_> library,
                                          const FaceRequest& request);
    static std::shared_ptr<FontFace> empty(const FaceRequest& request);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Metrics as the device reports them (tmHeight = ascent + descent from the font's Windows
    // metrics; no external leading for these faces); the underline and struck-out flags are 0.
    const TEXTMETRICW& metrics() const { return metrics_; }
    const std::u16string& familyName() const { return family_; }
    bool antialiased() const { return request_.antialiased; }
    const FaceRequest& request() const { return request_; }

    const Glyph& glyph(char32_t character);
    int advance(char32_t character) { return glyph(character).advance; }

    // Lines for underline and strike-out: top row relative to the baseline (positive is below) and
    // thickness in pixels.
    int underlineOffset() const { return underlineOffset_; }
    int strikeOutOffset() const { return strikeOutOffset_; }
    int lineThickness() const { return lineThickness_; }

private:
    FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_Face face, const FaceRequest& request);
    Glyph render(char32_t character);

    std::shared_ptr<FT_LibraryRec_> library_;
    FT_Face face_;
    FaceRequest request_;
    TEXTMETRICW metrics_{};
    std::u16string family_;
    int underlineOffset_ = 1;
    int strikeOutOffset_ = -3;
    int lineThickness_ = 1;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace gdi
