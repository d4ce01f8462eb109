/*
 * Chooses a font file for a LOGFONTW and keeps the opened faces. resolve() turns the logical font
 * into a FaceRequest, locate() fills in the file and any imitation of bold or italic, and open()
 * returns the cached face for that request or loads one. Each loaded face gets a callback into
 * fallbackFor(), which walks the list built by candidates() and goes through open() again for the
 * font it picks. Faces therefore depend on the library object while characters are being looked
 * up. The caches are shared and no lock is taken here, so callers have to serialise access.
 */
#include "gdi/font_library.h"

#include <cstdio>
#include <filesystem>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "crt/utf.h"

namespace gdi {

namespace {

// Leaves bytes outside A to Z alone, so UTF-8 names pass through whole and the locale plays no
// part.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A name that fills all LF_FACESIZE units may have no terminating zero, so the count is bounded by
// the array.
std::string faceName(const LOGFONTW& logFont) {
    std::size_t length = 0;
    while (length < LF_FACESIZE && logFont.lfFaceName[length] != 0) {
        ++length;
    }
    return crt::toUtf8(std::u16string_view(logFont.lfFaceName, length));
}

bool antialiasedQuality(BYTE quality) {
    return quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY ||
           quality == CLEARTYPE_COMPAT_QUALITY;
}

// The languages whose fonts a character of a shared script should come from first.
std::vector<const char*> languagesWriting(char32_t c) {
    const bool han = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
                     (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
    const bool kana = c >= 0x3040 && c <= 0x30FF;
    const bool hangul =
        (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
    if (han || kana) {
        return {"ja", "zh-cn", "zh-tw"};
    }
    if (hangul) {
        return {"ko"};
    }
    return {};
}

} // namespace

// FcLangEqual demands the same language and territory, so a font that lists zh-tw but not zh-cn is
// matched by the zh-tw entry alone. A font with no language set matches nothing.
bool FontLibrary::writesAny(const Candidate& candidate, const std::vector<const char*>& languages) {
    if (!candidate.languages) {
        return false;
    }
    for (const char* language : languages) {
        if (FcLangSetHasLang(candidate.languages.get(), reinterpret_cast<const FcChar8*>(language)) ==
            FcLangEqual) {
            return true;
        }
    }
    return false;
}

// Candidates hold fontconfig character and language sets, so they go before the configuration, and
// FcFini() comes last. Faces still held elsewhere keep FreeType alive through their own reference.
FontLibrary::~FontLibrary() {
    faces_.clear();
    fallbacks_.clear();
    candidates_.clear();
    fontconfig_.reset();
    FcFini();
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : fontconfig_(nullptr, [](FcConfig* c) { FcConfigDestroy(c); }) {
    // A configuration of our own, so that it is released with the library.
    fontconfig_.reset(FcInitLoadConfigAndFonts());
    if (!fontconfig_) {
        std::fprintf(stderr, "gdi: fontconfig could not load its configuration; only Tahoma is available\n");
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "gdi: FreeType could not be initialised; text will not be drawn\n");
        return;
    }
    // Each opened face holds a copy of this pointer, so FT_Done_FreeType() waits until the last
    // face is closed.
    library_ = std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

void FontLibrary::setTahomaFolder(std::string folder) {
    tahomaFolder_ = std::move(folder);
    // Fonts keep the faces they already hold; later calls to resolve() search the new folder.
    faces_.clear();
}

std::optional<FaceRequest> FontLibrary::locateWithFontconfig(const std::string& family, int weight,
                                                             bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Weights collapse to two: 600 and up asks for bold, 500 asks for regular.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fontconfig_.get(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fontconfig_.get(), pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    std::optional<FaceRequest> request;
    FcChar8* file = nullptr;
    // The string belongs to match, so the path is copied before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FaceRequest r;
        r.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &r.index);
        int matchedWeight = FC_WEIGHT_REGULAR;
        int matchedSlant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
        // Asked for 700 and given a regular file, the outlines are thickened; a demibold file is
        // left as it is. Likewise an oblique match counts as italic and is not slanted again.
        r.emboldened = weight >= FW_SEMIBOLD && matchedWeight < FC_WEIGHT_DEMIBOLD;
        r.slanted = italic && matchedSlant == FC_SLANT_ROMAN;
        request = r;
    }
    FcPatternDestroy(match);
    return request;
}

// Tahoma is tried first: the bold file for bold, then the regular file with thickened outlines.
// Any other name is not passed on: DejaVu Sans is asked for, and fontconfig may answer with its
// nearest match.
std::optional<FaceRequest> FontLibrary::locate(const std::string& face, int weight, bool italic) {
    const bool bold = weight >= FW_SEMIBOLD;
    if (lowerAscii(face) == "tahoma") {
        namespace fs = std::filesystem;
        const fs::path folder(tahomaFolder_);
        std::error_code error;
        FaceRequest r;
        r.slanted = italic; // Tahoma has no italic of its own
        if (bold && fs::exists(folder / "tahomabd.ttf", error)) {
            r.path = (folder / "tahomabd.ttf").string();
            // Wine's Tahoma Bold draws its small sizes from bold bitmaps; its outlines, which smooth
            // text is drawn from, are as thin as the regular face's.
            r.lightOutlines = true;
            return r;
        }
        if (fs::exists(folder / "tahoma.ttf", error)) {
            r.path = (folder / "tahoma.ttf").string();
            r.emboldened = bold;
            return r;
        }
    }
    if (auto found = locateWithFontconfig("DejaVu Sans", weight, italic)) {
        return found;
    }
    return std::nullopt;
}

std::shared_ptr<FontFace> FontLibrary::resolve(const LOGFONTW& logFont) {
    const int weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(logFont.lfWeight);
    const bool italic = logFont.lfItalic != 0;
    // A height of 0 asks for the default size: the device's 8-point text.
    const int height = logFont.lfHeight == 0 ? -11 : static_cast<int>(logFont.lfHeight);
    const bool antialiased = antialiasedQuality(logFont.lfQuality);

    // Without FreeType no file is searched for, and the default request with its empty path makes
    // open() return an empty face.
    std::optional<FaceRequest> located = library_ ? locate(faceName(logFont), weight, italic) : std::nullopt;
    FaceRequest request = located.value_or(FaceRequest{});
    request.height = height;
    request.antialiased = antialiased;
    // Just two weights reach the cache key, so fonts of 700 and 900 can share a face.
    request.weight = weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    request.italic = italic;
    if (!located) {
        static bool reported = false;
        if (!reported) {
            std::fprintf(stderr,
                         "gdi: no font file found for \"%s\" (nor DejaVu Sans); text will not be drawn\n",
                         faceName(logFont).c_str());
            reported = true;
        }
    }
    return open(request);
}

std::shared_ptr<FontFace> FontLibrary::open(const FaceRequest& request) {
    const Key key{request.path,       request.index,   request.height, request.antialiased,
                  request.emboldened, request.slanted, request.weight, request.italic};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second;
    }
    std::shared_ptr<FontFace> face;
    if (!request.path.empty()) {
        face = FontFace::open(library_, request);
        if (!face) {
            std::fprintf(stderr, "gdi: the font file %s could not be opened\n", request.path.c_str());
        }
    }
    if (face) {
        // Set before the face is handed out, because source() keeps its first answer for a
        // character.
        face->setFallback([this](const FontFace& from, char32_t c) { return fallbackFor(from, c); });
    } else {
        face = FontFace::empty(request);
    }
    // Empty faces are cached too, so a file that fails to open is not tried again for the same
    // request while the entry stays.
    faces_.emplace(key, face);
    return face;
}

const std::vector<FontLibrary::Candidate>& FontLibrary::candidates(bool bold, bool italic) {
    // The entry is made before it is filled: if fontconfig fails further down, an empty list stays
    // and is not built again. References to map entries remain valid as others are added.
    auto [it, added] = candidates_.try_emplace({bold, italic});
    if (!added || !fontconfig_) {
        return it->second;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return it->second;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(fontconfig_.get(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Fonts whose characters are covered by earlier ones stay in the
    // list, which lets fallbackFor() prefer one of them by language.
    FcFontSet* sorted = FcFontSort(fontconfig_.get(), pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted) {
        return it->second;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* characters = nullptr;
        FcBool scalable = FcFalse;
        FcBool colour = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters ||
            FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
            continue;
        }
        // Colour fonts hold bitmaps at one size; text here is drawn from outlines in one colour.
        if (FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour) {
            continue;
        }
        Candidate candidate;
        candidate.request.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &candidate.request.index);
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        candidate.request.emboldened = bold && weight < FC_WEIGHT_DEMIBOLD;
        candidate.request.slanted = italic && slant == FC_SLANT_ROMAN;
        // The copy holds its own reference, so it outlives the font set destroyed below.
        candidate.characters = std::shared_ptr<FcCharSet>(FcCharSetCopy(characters), FcCharSetDestroy);
        FcLangSet* languages = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch && languages) {
            candidate.languages = std::shared_ptr<FcLangSet>(FcLangSetCopy(languages), FcLangSetDestroy);
        }
        it->second.push_back(std::move(candidate));
    }
    FcFontSetDestroy(sorted);
    return it->second;
}

FontFace* FontLibrary::fallbackFor(const FontFace& from, char32_t character) {
    const FaceRequest& style = from.request();
    const std::vector<Candidate>& all = candidates(style.weight >= FW_SEMIBOLD, style.italic);
    // Some Korean fonts map Chinese characters to Hangul readings: Han and kana go first to a font
    // made for a language that writes them.
    const std::vector<const char*> languages = languagesWriting(character);
    // Filled in two passes, with fontconfig's order kept within each. For U+6F22 and fonts listed
    // as Korean, Japanese, Latin, the order becomes Japanese, Korean, Latin; for a Latin letter
    // the first pass adds nothing and the order is unchanged.
    std::vector<const Candidate*> order;
    for (const Candidate& candidate : all) {
        if (!languages.empty() && writesAny(candidate, languages)) {
            order.push_back(&candidate);
        }
    }
    for (const Candidate& candidate : all) {
        // The exact opposite of the first test, so each candidate appears once.
        if (languages.empty() || !writesAny(candidate, languages)) {
            order.push_back(&candidate);
        }
    }
    for (const Candidate* each : order) {
        const Candidate& candidate = *each;
        // The asking face already lacks the character, so its own file is passed over.
        if (candidate.request.path == style.path ||
            !FcCharSetHasChar(candidate.characters.get(), static_cast<FcChar32>(character))) {
            continue;
        }
        // The file and its thickening or slanting come from the candidate, the size and mode from
        // the asking face, so that the borrowed glyph matches its neighbours.
        FaceRequest request = candidate.request;
        request.height = style.height;
        request.antialiased = style.antialiased;
        request.weight = style.weight;
        request.italic = style.italic;
        // A failed open gives an empty face, which has no characters, so the search moves on.
        std::shared_ptr<FontFace> face = open(request);
        // The character set is fontconfig's word; the face's own map decides.
        if (face->hasCharacter(character)) {
            // Faces keep a plain pointer to their fallback faces: these live as long as the library.
            fallbacks_.insert(face);
            return face.get();
        }
    }
    // source() then keeps the asking face's own missing-glyph box.
    return nullptr;
}

} // namespace gdi
