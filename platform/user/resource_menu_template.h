// Reading the platform's menu template (the layout of a MENU resource): a header of two words,
// then per item its flags (MF_POPUP, MF_END on a level's last item, MF_GRAYED, ...), its command
// unless it is a pop-up, and its zero-terminated text. A pop-up's items follow it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "windef.h"

namespace user::resources {

struct MenuTemplateItem {
    WORD flags = 0; // without MF_END
    WORD id = 0;
    std::u16string text;
    std::vector<MenuTemplateItem> items; // a pop-up's
    bool popup() const;
    bool separator() const; // flags 0, id 0 and no text
};

// The top level's items; nullopt for a template that ends early or breaks the layout.
std::optional<std::vector<MenuTemplateItem>> parseMenuTemplate(std::span<const std::uint8_t> bytes);

} // namespace user::resources
