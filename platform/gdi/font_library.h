// Turns a logical font into a face: "Tahoma" is the Tahoma of Wine's font folder (regular and bold
// files), any other face, or Tahoma when those files are missing, is DejaVu Sans through fontconfig.
// Faces are cached by file, size and rendering mode. A character a face lacks is drawn from the
// first installed font, in fontconfig's order for sans-serif text, whose character set has it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/font_face.h"
#include "wingdi.h"

typedef struct _FcConfig FcConfig;
typedef struct _FcCharSet FcCharSet;
typedef struct _FcLangSet FcLangSet;

namespace gdi {

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();

    // Never null: when no font file can be found at all, an empty face that measures every
    // character as nothing (and the error is reported once on stderr).
    std::shared_ptr<FontFace> resolve(const LOGFONTW& logFont);

    // Where Tahoma is looked for; tests point it elsewhere to check the fallback.
    void setTahomaFolder(std::string folder);

private:
    FontLibrary();
    std::optional<FaceRequest> locate(const std::string& face, int weight, bool italic);
    std::optional<FaceRequest> locateWithFontconfig(const std::string& family, int weight, bool italic);
    std::shared_ptr<FontFace> open(const FaceRequest& request);
    FontFace* fallbackFor(const FontFace& from, char32_t character);

    // A font fontconfig offers for fallback, with the characters it has.
    struct Candidate {
        FaceRequest request; // path, index, emboldened, slanted for the style asked
        std::shared_ptr<FcCharSet> characters;
        std::shared_ptr<FcLangSet> languages;
    };
    const std::vector<Candidate>& candidates(bool bold, bool italic);
    static bool writesAny(const Candidate& candidate, const std::vector<const char*>& languages);

    std::shared_ptr<FT_LibraryRec_> library_;
    std::unique_ptr<FcConfig, void (*)(FcConfig*)> fontconfig_;
    std::string tahomaFolder_ = "/usr/share/wine/fonts";
    using Key = std::tuple<std::string, int, int, bool, bool, bool, int, bool>;
    std::map<Key, std::shared_ptr<FontFace>> faces_;
    std::set<std::shared_ptr<FontFace>> fallbacks_;
    std::map<std::pair<bool, bool>, std::vector<Candidate>> candidates_; // by bold, italic
};

} // namespace gdi
