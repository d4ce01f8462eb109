/*
 * Opens one scalable font file through FreeType at a fixed pixel size, works out its Windows-style
 * text metrics and turns its glyphs into 8-bit coverage maps. The constructor sets the pixel size
 * before anything is measured, because glyphs and the HarfBuzz font are taken at that size. A
 * character passes through source(), which picks this face or a fallback, then glyphAt(), which
 * calls render() on first use. Both steps cache their answers for the life of the face. Without a
 * FreeType face the same calls yield empty glyphs.
 */
#include "gdi/font_face.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include "crt/utf.h"

namespace gdi {

namespace {

int roundScaled(double units, double scale) {
    return static_cast<int>(std::lround(units * scale));
}

// The average character width as the device's fonts define it (and OS/2 tables before version 3
// store it): lowercase letters and the space weighted by their frequency in English text. Later
// tables average every glyph instead, which comes out wider than what the device reports.
double weightedAverageWidth(FT_Face face) {
    // In order a to z, then the space. The weights add up to 1000, hence the division at the end.
    static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    double total = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_ULong c = i < 26 ? static_cast<FT_ULong>('a' + i) : ' ';
        FT_Fixed advance = 0;
        // Advances stay in font units here, so the caller scales the result. A failure gives 0,
        // which makes the constructor measure an x instead.
        if (FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance) != 0) {
            return 0;
        }
        total += static_cast<double>(advance) * weights[i];
    }
    return total / 1000.0;
}

} // namespace

std::shared_ptr<FontFace> FontFace::open(std::shared_ptr<FT_LibraryRec_> library,
                                         const FaceRequest& request) {
    FT_Face face = nullptr;
    if (FT_New_Face(library.get(), request.path.c_str(), request.index, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto result = std::shared_ptr<FontFace>(new FontFace(std::move(library), face, request));
    // A constructor has no return value to report failure: a height still at 0 means the pixel
    // size could not be set. Dropping result closes the face.
    if (result->metrics_.tmHeight <= 0) {
        return nullptr;
    }
    return result;
}

std::shared_ptr<FontFace> FontFace::empty(const FaceRequest& request) {
    return std::shared_ptr<FontFace>(new FontFace(nullptr, nullptr, request));
}

FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_Face face, const FaceRequest& request)
    : library_(std::move(library)), face_(face), request_(request) {
    TEXTMETRICW& m = metrics_;
    m.tmWeight = request.weight;
    m.tmItalic = request.italic ? 255 : 0;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFFFC;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmPitchAndFamily = 0x07 | FF_SWISS; // variable pitch, vector, TrueType
    m.tmCharSet = ANSI_CHARSET;
    if (!face_) {
        const int em = request.height < 0 ? -request.height : std::max(request.height, 1);
        m.tmHeight = em;
        m.tmAscent = em;
        return;
    }
    family_ = crt::fromUtf8(face_->family_name ? face_->family_name : "");

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    const double upem = face_->units_per_EM;
    double winAscent = face_->ascender;
    double winDescent = -face_->descender;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    // A negative height asks for the em size, a positive one for the whole cell.
    int em = request.height < 0
                 ? -request.height
                 : static_cast<int>(std::lround(request.height * upem / (winAscent + winDescent)));
    // For height 16, 1000 units per em and a cell of 1000 + 250 units, 16 * 1000 / 1250 = 12.8
    // gives an em of 13. Tiny heights could round to 0, so 1 is the floor.
    em = std::max(em, 1);
    if (FT_Set_Pixel_Sizes(face_, 0, em) != 0) {
        return;
    }
    const double scale = em / upem;
    // In that example the scale is 0.013: ascent 13, descent 3.25 rounded to 3, height 16. Each
    // part is rounded by itself, so the sum can miss the height asked for by a pixel.
    m.tmAscent = roundScaled(winAscent, scale);
    m.tmDescent = roundScaled(winDescent, scale);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - em);
    if (hhea) {
        // The line gap less what the Windows cell already adds over the hhea height. With a gap of
        // 200 and an hhea height of 1100, 200 - (1250 - 1100) = 50 units, or 0.65 pixels, rounded
        // to 1.
        const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        m.tmExternalLeading = std::max(0, roundScaled(gap, scale));
    }
    const double average = os2 && os2->version != 0xFFFF && os2->version < 3 && os2->xAvgCharWidth > 0
                               ? os2->xAvgCharWidth
                               : weightedAverageWidth(face_);
    m.tmAveCharWidth = average > 0 ? roundScaled(average, scale) : advance(U'x');
    m.tmMaxCharWidth = roundScaled(face_->max_advance_width, scale) + (request.emboldened ? 1 : 0);
    if (request.emboldened) {
        m.tmAveCharWidth += 1;
    }

    lineThickness_ = std::max(1, roundScaled(face_->underline_thickness, scale));
    // FreeType measures positions upwards, so the sign is turned to make positive mean below; at
    // least 1 keeps the line off the baseline.
    underlineOffset_ = std::max(1, roundScaled(-face_->underline_position, scale));
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
        strikeOutOffset_ = -roundScaled(os2->yStrikeoutPosition, scale);
    } else {
        strikeOutOffset_ = -std::max(1, m.tmAscent / 3);
    }
}

// The HarfBuzz font borrows the face, so it goes first. library_ is released after this body, once
// the face is closed.
FontFace::~FontFace() {
    if (shapingFont_) {
        hb_font_destroy(shapingFont_);
    }
    if (face_) {
        FT_Done_Face(face_);
    }
}

hb_font_t* FontFace::shapingFont() {
    if (!shapingFont_ && face_) {
        shapingFont_ = hb_ft_font_create(face_, nullptr);
        // Advances as the crisp glyphs have them, hinted to whole pixels.
        hb_ft_font_set_load_flags(shapingFont_, FT_LOAD_TARGET_MONO);
    }
    return shapingFont_;
}

bool FontFace::hasCharacter(char32_t character) const {
    return face_ && FT_Get_Char_Index(face_, character) != 0;
}

GlyphSource FontFace::source(char32_t character) {
    auto it = chars_.find(character);
    if (it != chars_.end()) {
        return it->second;
    }
    GlyphSource found{this, face_ ? FT_Get_Char_Index(face_, character) : 0};
    // Control characters have no glyph anywhere; looking for one would only cost time.
    if (found.index == 0 && character >= 0x20 && fallback_) {
        // The fallback's own character map is asked directly, so one fallback never leads on to
        // another.
        if (FontFace* other = fallback_(*this, character); other && other != this) {
            found = {other, FT_Get_Char_Index(other->face_, character)};
        }
    }
    // Misses are kept too, so a fallback set later does not change characters already looked up.
    chars_.emplace(character, found);
    return found;
}

const Glyph& FontFace::glyph(char32_t character) {
    const GlyphSource from = source(character);
    return from.face->glyphAt(from.index);
}

const Glyph& FontFace::glyphAt(unsigned index) {
    auto it = glyphs_.find(index);
    if (it == glyphs_.end()) {
        // Failed renders are cached as well. References into an unordered_map survive later
        // insertions, so the returned glyph stays valid while the face lives.
        it = glyphs_.emplace(index, render(index)).first;
    }
    return it->second;
}

Glyph FontFace::render(unsigned index) {
    Glyph g;
    if (!face_) {
        return g;
    }
    // The advance always comes from the crisp, fully hinted outline, so that anti-aliased and crisp
    // text of one font measure the same (as the device's compatible ClearType quality does).
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO) != 0) {
        return g;
    }
    // FreeType advances are in 1/64 pixel; adding 32 rounds to the nearest: 480 (7.5 pixels)
    // becomes 512 >> 6 = 8. This must be read before the second load, which overwrites the slot.
    g.advance = static_cast<int>((face_->glyph->advance.x + 32) >> 6) + (request_.emboldened ? 1 : 0);
    // Smooth text comes from the outline, never from the bitmaps some faces carry for small sizes.
    if (request_.antialiased && FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        return g;
    }
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (request_.emboldened || request_.lightOutlines) {
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        }
        if (request_.slanted) {
            // 16.16 fixed point: x moves by 0x366A / 0x10000, about 0.21, per unit of height, so a
            // point 10 pixels up shifts right by about 2.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, request_.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
        return g;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, leftmost in the highest bit: x = 10 reads byte 1 with mask
                // 0x20.
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                dst[x] = src[x];
            }
        }
    }
    return g;
}

} // namespace gdi
