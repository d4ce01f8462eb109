/*
 * Walks the buttons with a running x and gives each a rectangle at its own index, separators
 * included, so a button's index also finds its rectangle.
 */
#include "shell/menu_bar_layout.h"

namespace shell {

std::vector<RECT> layoutMenuBar(const std::vector<BarButtonMetrics>& buttons, int height) {
    std::vector<RECT> out;
    int x = 0;
    for (const auto& b : buttons) {
        int width = 0;
        if (b.separator) {
            width = kBarSeparatorWidth;
        } else {
            if (b.image) {
                width += kBarImagePadding + kBarImageSize + kBarImagePadding;
            }
            if (b.textWidth > 0) {
                // An image already brings its right padding: with a label 30 wide the button takes
                // 4 + 16 + 4 + 30 + 6 = 60, while the label alone takes 6 + 30 + 6 = 42.
                width += (b.image ? 0 : kBarTextPadding) + b.textWidth + kBarTextPadding;
            }
            // With neither image nor label the button keeps an image's width, 24, instead of
            // vanishing.
            if (width == 0) {
                width = kBarImagePadding * 2 + kBarImageSize;
            }
        }
        out.push_back(RECT{x, 1, x + width, height});
        x += width;
    }
    return out;
}

} // namespace shell
