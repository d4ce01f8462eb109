// One font file at one pixel size and rendering mode, with its device-style metrics and a cache
// of rendered glyphs. Shared by every font object that resolves to the same face and size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "wingdi.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct hb_font_t hb_font_t;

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

class FontFace;

// Where a character drawn in a face really comes from: the face itself or the fallback face that
// has it, and the glyph's index there (0, the missing-glyph box, when no installed font has it).
struct GlyphSource {
    FontFace* face = nullptr;
    unsigned index = 0;
};

class FontFace {
public:
    // Finds a face of the same size and style for a character this face lacks (null when none
    // has it); faces are kept alive by whoever supplies them.
    using Fallback = std::function<FontFace*(const FontFace& from, char32_t character)>;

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

    // A character's glyph, from a fallback face when this one lacks it, so that measuring and
    // drawing always agree with what is on the screen.
    const Glyph& glyph(char32_t character);
    int advance(char32_t character) { return glyph(character).advance; }
    GlyphSource source(char32_t character);
    // A glyph of this face by its index (0 is the missing-glyph box).
    const Glyph& glyphAt(unsigned index);
    bool hasCharacter(char32_t character) const;
    void setFallback(Fallback fallback) { fallback_ = std::move(fallback); }
    // HarfBuzz's view of this face at its size (positions in 1/64 pixel); null for an empty face.
    hb_font_t* shapingFont();

    // Lines for underline and strike-out: top row relative to the baseline (positive is below) and
    // thickness in pixels.
    int underlineOffset() const { return underlineOffset_; }
    int strikeOutOffset() const { return strikeOutOffset_; }
    int lineThickness() const { return lineThickness_; }

private:
    FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_Face face, const FaceRequest& request);
    Glyph render(unsigned index);

    std::shared_ptr<FT_LibraryRec_> library_;
    FT_Face face_;
    FaceRequest request_;
    TEXTMETRICW metrics_{};
    std::u16string family_;
    int underlineOffset_ = 1;
    int strikeOutOffset_ = -3;
    int lineThickness_ = 1;
    Fallback fallback_;
    hb_font_t* shapingFont_ = nullptr;
    std::unordered_map<unsigned, Glyph> glyphs_;      // by index
    std::unordered_map<char32_t, GlyphSource> chars_; // by character
};

} // namespace gdi
