/*
 * Lays out a line whose characters depend on their neighbours or run right to left. shapeLine
 * first finds a face, glyph and script for each character, then takes the runs from left to right
 * as seen, splits each into items of one face and one way of drawing, and moves a single pen
 * across them all. Items that need shaping go through HarfBuzz, the others are placed one
 * character at a time. Characters, items, clusters and advances are all indexed by code unit of
 * the whole text, which lets the steps refer to each other. needsShaping is the cheap test by
 * which callers decide whether to come here.
 */
#include "gdi/text_shaping.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace gdi {

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The character at i and how many code units it takes.
char32_t characterAt(std::u16string_view text, std::size_t i, std::size_t& units) {
    units = 1;
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return text[i];
}

// Direction controls count as well as letters, because they too change the order of what follows.
// Arabic digits have a class of their own and do not count.
bool isRightToLeft(char32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
        return true;
    default:
        return false;
    }
}

// Marks, joiners and variation selectors belong to the character before them.
bool attachesToPrevious(char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    // The joiners 0x200C and 0x200D are format characters by type, so the tests for marks miss
    // them and they are named.
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A character drawn as its own glyph, whatever stands next to it.
bool standsAlone(char32_t c) {
    // 0x300 is the first combining mark. The shortcut spares plain text the ICU lookups, and also
    // lets the soft hyphen stand alone although it is a format character.
    if (c < 0x300) {
        return true;
    }
    if (attachesToPrevious(c) || u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR || isRightToLeft(c)) {
        return false;
    }
    UErrorCode error = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &error)) {
    case USCRIPT_COMMON:
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
    case USCRIPT_ARMENIAN:
    case USCRIPT_GEORGIAN:
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
        return true;
    // A script not named above is shaped, so a script has to be added here before it keeps one
    // glyph per character.
    default:
        return false;
    }
}

bool isBlank(char32_t c) {
    return c == u'\t' || c == u'\r' || c == u'\n';
}

// Code units from up to but not including to.
struct Run {
    std::size_t from = 0, to = 0;
    bool rightToLeft = false;
};

// The line's runs in the order they are seen from left to right.
std::vector<Run> visualRuns(std::u16string_view text) {
    bool mixed = false;
    for (std::size_t i = 0, units = 1; i < text.size() && !mixed; i += units) {
        mixed = isRightToLeft(characterAt(text, i, units));
    }
    // Without right-to-left characters the order seen is the order stored, and bidi is not run.
    // Empty text also ends here, as one empty run.
    if (!mixed) {
        return {Run{0, text.size(), false}};
    }
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_open(), ubidi_close);
    UErrorCode error = U_ZERO_ERROR;
    // The row is read from the left: a subject that starts with a right-to-left word is still a
    // left-to-right line with that word read from its right.
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                  UBIDI_LTR, nullptr, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi.get(), &error) : 0;
    // If ICU fails, the line is laid out in stored order rather than lost.
    if (U_FAILURE(error)) {
        return {Run{0, text.size(), false}};
    }
    std::vector<Run> runs;
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t length = 0;
        // i counts from the left, start is a place in the text: two Hebrew letters, a space and
        // "12" give first 3 to 5 left to right, then 0 to 3 right to left.
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        runs.push_back(Run{static_cast<std::size_t>(start), static_cast<std::size_t>(start + length),
                           direction == UBIDI_RTL});
    }
    return runs;
}

// A stretch of one run drawn from one face, either character by character or shaped together.
struct Item {
    std::size_t from = 0, to = 0;
    // Null for an item that holds a tab or line break.
    FontFace* face = nullptr;
    bool shaped = false;
};

// Kept at the index of the character's first unit. The entry for the second unit of a pair stays
// at its defaults, so loops must step by units.
struct Character {
    char32_t c = 0;
    std::size_t units = 1;
    GlyphSource source;
    bool shaped = false;
    UScriptCode script = USCRIPT_COMMON;
};

// from and to must fall on character boundaries. The items come in stored order, whatever the
// direction of the run.
std::vector<Item> itemsOf(const std::vector<Character>& chars, std::size_t from, std::size_t to) {
    std::vector<Item> items;
    UScriptCode script = USCRIPT_COMMON;
    for (std::size_t i = from; i < to; i += chars[i].units) {
        const Character& ch = chars[i];
        const bool neutral = ch.script == USCRIPT_COMMON || ch.script == USCRIPT_INHERITED;
        // HarfBuzz is given one script for a whole item, so two shaped scripts, such as Arabic and
        // Hebrew in the same face, must be parted. Common and inherited characters, marks among
        // them, join the script around them.
        const bool newScript = ch.shaped && !neutral && script != USCRIPT_COMMON && ch.script != script;
        // A tab or line break gets an item to itself, even beside another one: neither it nor what
        // follows may extend an item.
        if (items.empty() || items.back().face != ch.source.face || items.back().shaped != ch.shaped ||
            newScript || isBlank(ch.c) || (!items.empty() && isBlank(chars[items.back().from].c))) {
            items.push_back(Item{i, i, ch.source.face, ch.shaped});
            script = USCRIPT_COMMON;
        }
        if (!neutral) {
            script = ch.script;
        }
        items.back().to = i + ch.units;
    }
    return items;
}

// One buffer per thread, reused to save creating one per item. It stays owned here: callers clear
// it before use and must not destroy it, and what they read from it lasts until the buffer is next
// changed.
hb_buffer_t* sharedBuffer() {
    static thread_local std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> buffer(hb_buffer_create(),
                                                                                    hb_buffer_destroy);
    return buffer.get();
}

} // namespace

bool needsShaping(std::u16string_view text) {
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        // No surrogate lies below 0x300, so the character need not be decoded.
        if (text[i] < 0x300) {
            units = 1;
            continue;
        }
        if (!standsAlone(characterAt(text, i, units))) {
            return true;
        }
    }
    return false;
}

ShapedLine shapeLine(FontFace& face, std::u16string_view text, int tabWidth) {
    ShapedLine line;
    line.advances.assign(text.size(), 0);
    std::vector<Character> chars(text.size());
    // Starting with the line's own face gives a mark at the very start a face to try.
    FontFace* previous = &face;
    for (std::size_t i = 0; i < text.size(); i += chars[i].units) {
        Character& ch = chars[i];
        ch.c = characterAt(text, i, ch.units);
        if (isBlank(ch.c)) {
            ch.source = GlyphSource{nullptr, 0};
            continue;
        }
        ch.source = face.source(ch.c);
        // A mark stays in the face of the character before it if that face has it; otherwise
        // itemsOf would see a change of face and cut it off from a shaped letter.
        if (attachesToPrevious(ch.c) && previous && previous->hasCharacter(ch.c)) {
            ch.source.face = previous;
        }
        ch.shaped = !standsAlone(ch.c);
        UErrorCode error = U_ZERO_ERROR;
        ch.script = uscript_getScript(static_cast<UChar32>(ch.c), &error);
        previous = ch.source.face;
    }

    int pen = 0;
    auto place = [&](const Character& ch, std::size_t at) {
        int advance = 0;
        // At pen 37 with stops 32 apart the tab is (1 + 1) * 32 - 37 = 27 wide. It needs the pen
        // as seen from the left, so items must be placed in visual order. A blank that is not
        // expanded has no face and takes no width.
        if (ch.c == u'\t' && tabWidth > 0) {
            advance = (pen / tabWidth + 1) * tabWidth - pen;
        } else if (ch.source.face) {
            advance = ch.source.face->glyphAt(ch.source.index).advance;
            line.glyphs.push_back(PlacedGlyph{ch.source.face, ch.source.index, pen, 0, at});
        }
        line.advances[at] = advance;
        pen += advance;
    };
    for (const Run& run : visualRuns(text)) {
        std::vector<Item> items = itemsOf(chars, run.from, run.to);
        // The runs are already in visual order, but the items inside one are in stored order; the
        // characters of an unshaped item are turned round below for the same reason.
        if (run.rightToLeft) {
            std::reverse(items.begin(), items.end());
        }
        for (const Item& item : items) {
            // A face that offers no shaping font falls back to placing its characters one by one.
            hb_font_t* font = item.shaped && item.face ? item.face->shapingFont() : nullptr;
            if (!font) {
                std::vector<std::size_t> starts;
                for (std::size_t i = item.from; i < item.to; i += chars[i].units) {
                    starts.push_back(i);
                }
                if (run.rightToLeft) {
                    std::reverse(starts.begin(), starts.end());
                }
                for (std::size_t i : starts) {
                    place(chars[i], i);
                }
                continue;
            }
            hb_buffer_t* buffer = sharedBuffer();
            hb_buffer_clear_contents(buffer);
            // The whole text is passed with the item's place in it, so letters join correctly at
            // the item's edges and the clusters come back as indices into the text, not into the
            // item.
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                                static_cast<int>(text.size()), static_cast<unsigned>(item.from),
                                static_cast<int>(item.to - item.from));
            hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            // Fills in only what is not set, here script and language, so the direction must be
            // set before it.
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
            // An emboldened face makes each glyph one pixel (64/64) wider. Glyphs with no advance,
            // such as stacked marks, get nothing extra, or they would push the next letter away.
            const int bolder = item.face->request().emboldened ? 64 : 0;
            // Positions add up in 1/64 pixel and are rounded where each glyph lands, so that a long
            // run does not drift from its own width.
            long exact = 0;
            int start = pen;
            for (unsigned g = 0; g < count; ++g) {
                const int x = start + static_cast<int>(std::lround((exact + position[g].x_offset) / 64.0));
                const int y = static_cast<int>(std::lround(position[g].y_offset / 64.0));
                // After hb_shape the codepoint field holds a glyph index of the font, no longer a
                // character.
                line.glyphs.push_back(PlacedGlyph{item.face, info[g].codepoint, x, y, info[g].cluster});
                exact += position[g].x_advance + (position[g].x_advance > 0 ? bolder : 0);
                // Three advances of 90/64 end at 1, 3 and 4 pixels, so the steps are 1, 2 and 1;
                // rounding each by itself would end at 3.
                const int next = start + static_cast<int>(std::lround(exact / 64.0));
                // Added, not set, because several glyphs can share a cluster. The steps add up to
                // the pen's whole path, so the advances sum to line.width.
                line.advances[std::min<std::size_t>(info[g].cluster, text.size() - 1)] += next - pen;
                pen = next;
            }
        }
    }
    line.width = pen;
    return line;
}

} // namespace gdi
