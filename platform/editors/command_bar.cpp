/*
 * Turns pairs of command id and label into text buttons on a shell menu bar, whose object belongs
 * to its window once that window exists.
 */
#include "editors/command_bar.h"

#include <memory>

#include "shell/menu_bar.h"

namespace editors {

HWND createCommandBar(HWND owner, const std::vector<std::pair<UINT, std::u16string>>& commands) {
    std::vector<shell::MenuBarButton> buttons;
    for (const auto& [command, label] : commands) {
        shell::MenuBarButton button;
        button.command = command;
        button.style = TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE;
        button.label = label;
        buttons.push_back(std::move(button));
    }
    auto bar = std::make_unique<shell::MenuBar>(owner, std::move(buttons), nullptr);
    HWND window = bar->create(false);
    if (window == nullptr) {
        // Without a window the bar is still owned here, and the unique_ptr frees it on return.
        return nullptr;
    }
    bar.release(); // the window frees it when it is destroyed
    return window;
}

} // namespace editors
