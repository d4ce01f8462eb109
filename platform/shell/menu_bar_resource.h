// The shell's menu bar resource (RT_RCDATA): the menu whose pop-ups the drop-down buttons open, the
// button count, then per button its image, command, state, style, label string, a zero and its
// pop-up index, all words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace shell {

struct MenuBarButtonSpec {
    int image = -2; // I_IMAGENONE
    UINT command = 0;
    BYTE state = 0;
    BYTE style = 0;
    UINT labelString = 0;
    int popup = 0;
};

struct MenuBarSpec {
    UINT menu = 0;
    std::vector<MenuBarButtonSpec> buttons;
};

std::optional<MenuBarSpec> parseMenuBarResource(const void* data, std::size_t size,
                                                std::string* error = nullptr);

} // namespace shell
