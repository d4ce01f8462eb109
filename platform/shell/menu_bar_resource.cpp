/*
 * Decodes a block of 16-bit words into a MenuBarSpec, checking the size against the declared
 * button count before it reads any button.
 */
#include "shell/menu_bar_resource.h"

#include <cstring>

namespace shell {

std::optional<MenuBarSpec> parseMenuBarResource(const void* data, std::size_t size, std::string* error) {
    // Copies with memcpy because the data need not be aligned. The index is not checked here, so
    // the size tests must come before the reads.
    auto word = [&](std::size_t index) {
        WORD w = 0;
        std::memcpy(&w, static_cast<const BYTE*>(data) + index * sizeof(WORD), sizeof(WORD));
        return w;
    };
    // Null data counts as zero words and fails the header test; an odd last byte is dropped.
    std::size_t words = data != nullptr ? size / sizeof(WORD) : 0;
    if (words < 2) {
        if (error != nullptr) {
            *error = "menu bar resource: " + std::to_string(size) + " bytes, too short for its header";
        }
        return std::nullopt;
    }
    MenuBarSpec spec;
    spec.menu = word(0);
    std::size_t count = word(1);
    // Three buttons need 2 + 3 * 7 = 23 words, or 46 bytes. Extra words at the end are accepted.
    if (words < 2 + count * 7) {
        if (error != nullptr) {
            *error = "menu bar resource: " + std::to_string(count) + " buttons need " +
                     std::to_string((2 + count * 7) * 2) + " bytes, it has " + std::to_string(size);
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 2 + i * 7;
        MenuBarButtonSpec b;
        // The cast through short restores the sign: 0xFFFE becomes -2, which is I_IMAGENONE.
        b.image = static_cast<short>(word(at));
        b.command = word(at + 1);
        b.state = static_cast<BYTE>(word(at + 2));
        b.style = static_cast<BYTE>(word(at + 3));
        b.labelString = word(at + 4);
        // The word at + 5, the zero in the layout, is skipped without a check.
        b.popup = word(at + 6);
        spec.buttons.push_back(b);
    }
    return spec;
}

} // namespace shell
