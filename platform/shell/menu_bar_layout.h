// Where the menu bar's buttons go: left to right along the bar, each as wide as its image and
// label ask. Pure arithmetic, for tests.
#pragma once

#include <vector>

#include "windef.h"

namespace shell {

struct BarButtonMetrics {
    bool separator = false;
    bool image = false;
    int textWidth = 0; // 0 without a label
};

inline constexpr int kMenuBarHeight = 26;
inline constexpr int kBarTextPadding = 6;
inline constexpr int kBarImagePadding = 4;
inline constexpr int kBarImageSize = 16;
inline constexpr int kBarSeparatorWidth = 6;

// In the bar's client coordinates; the bar's top line is row 0.
std::vector<RECT> layoutMenuBar(const std::vector<BarButtonMetrics>& buttons, int height = kMenuBarHeight);

} // namespace shell
