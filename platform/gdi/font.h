// A font: the logical description it was made from and the face at a pixel size that draws it.
#pragma once

#include <memory>

#include "gdi/font_face.h"
#include "gdi/object.h"
#include "wingdi.h"

namespace gdi {

class Font : public Object {
public:
    Font(const LOGFONTW& logFont, std::shared_ptr<FontFace> face)
        : logFont_(logFont), face_(std::move(face)) {}
    ObjectKind kind() const override { return ObjectKind::Font; }

    const LOGFONTW& logFont() const { return logFont_; }
    FontFace& face() const { return *face_; }
    bool underline() const { return logFont_.lfUnderline != 0; }
    bool strikeOut() const { return logFont_.lfStrikeOut != 0; }

private:
    LOGFONTW logFont_;
    std::shared_ptr<FontFace> face_;
};

} // namespace gdi
