/*
 * Maps a logical font to a shared FontFace, through resolve. It normalises weight, height and
 * quality, has locate pick a file, and looks the outcome up in the cache before opening anything.
 * When a file is not found or does not open, an empty face takes its place, so callers need no
 * null check. The FreeType library is shared with the faces, which keeps it alive for those that
 * outlast the cache.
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

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string faceName(const LOGFONTW& logFont) {
    std::size_t length = 0;
    // The bound matters because a name that fills the whole array has no terminating zero.
    while (length < LF_FACESIZE && logFont.lfFaceName[length] != 0) {
        ++length;
    }
    return crt::toUtf8(std::u16string_view(logFont.lfFaceName, length));
}

bool antialiasedQuality(BYTE quality) {
    return quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY ||
           quality == CLEARTYPE_COMPAT_QUALITY;
}

} // namespace

FontLibrary::~FontLibrary() {
    // Order matters: FcFini tears down fontconfig as a whole, so the configuration has to be
    // released before it.
    faces_.clear();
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
    // Each opened face holds a copy of this pointer, so FT_Done_FreeType runs only after the last
    // of them is gone. When initialisation fails the pointer stays null and resolve skips the file
    // search.
    library_ = std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

void FontLibrary::setTahomaFolder(std::string folder) {
    tahomaFolder_ = std::move(folder);
    // Only later resolve calls are affected; fonts already made hold their own reference to their
    // face.
    faces_.clear();
}

std::optional<FaceRequest> FontLibrary::locateWithFontconfig(const std::string& family, int weight,
                                                             bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern: first the
    // configuration's rules, then the defaults for whatever is still unset.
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
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FaceRequest r;
        // The string belongs to the match, so it is copied before the match is destroyed below.
        r.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &r.index);
        int matchedWeight = FC_WEIGHT_REGULAR;
        int matchedSlant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
        // The match is only the nearest font, so a missing style has to be imitated: asking for
        // weight 700 and getting a regular file sets emboldened. Weight and slant start as regular
        // and upright, which is what counts when the match does not state them.
        r.emboldened = weight >= FW_SEMIBOLD && matchedWeight < FC_WEIGHT_DEMIBOLD;
        r.slanted = italic && matchedSlant == FC_SLANT_ROMAN;
        request = r;
    }
    FcPatternDestroy(match);
    return request;
}

std::optional<FaceRequest> FontLibrary::locate(const std::string& face, int weight, bool italic) {
    const bool bold = weight >= FW_SEMIBOLD;
    if (lowerAscii(face) == "tahoma") {
        namespace fs = std::filesystem;
        const fs::path folder(tahomaFolder_);
        std::error_code error;
        FaceRequest r;
        r.slanted = italic; // Tahoma has no italic of its own
        // The bold file is tried first; without it the regular file is used with thickened
        // outlines. Passing an error code keeps exists from throwing, so a folder that cannot be
        // read counts as a missing file.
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
    // The requested name is not passed on: any other face gets DejaVu Sans, keeping only its
    // weight and slant.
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

    std::optional<FaceRequest> located = library_ ? locate(faceName(logFont), weight, italic) : std::nullopt;
    FaceRequest request = located.value_or(FaceRequest{});
    request.height = height;
    request.antialiased = antialiased;
    // Weights collapse to two values, so 600 and 900 share one cached face, as do 300 and 500.
    request.weight = weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    request.italic = italic;

    // The height keeps its sign in the key, because -11 (em size) and 11 (cell height) are
    // different sizes.
    const Key key{request.path,       request.index,   request.height, request.antialiased,
                  request.emboldened, request.slanted, request.weight, request.italic};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second;
    }
    std::shared_ptr<FontFace> face;
    if (located) {
        face = FontFace::open(library_, request);
        if (!face) {
            std::fprintf(stderr, "gdi: the font file %s could not be opened\n", request.path.c_str());
        }
    } else {
        static bool reported = false;
        if (!reported) {
            std::fprintf(stderr,
                         "gdi: no font file found for \"%s\" (nor DejaVu Sans); text will not be drawn\n",
                         faceName(logFont).c_str());
            reported = true;
        }
    }
    if (!face) {
        face = FontFace::empty(request);
    }
    // Empty faces are cached as well, so a file that fails to open is not tried or reported again
    // for the same key until the cache is cleared.
    faces_.emplace(key, face);
    return face;
}

} // namespace gdi
