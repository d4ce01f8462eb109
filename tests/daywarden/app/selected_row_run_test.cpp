// Selected rows in the running program: a past appointment's grey, a clash's red and an overdue
// task's red stay readable on the selection's colour, while unselected rows keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "support/program/program_script.h"
#include "support/program/screen_pixels.h"

namespace {

using SelectedRowRun = support::ProgramScriptTest;

constexpr std::uint32_t Navy = 0x000080; // the selection, 0x00RRGGBB

// The contrast ratio of two colours by their relative luminance (sRGB).
double contrast(std::uint32_t a, std::uint32_t b) {
    auto luminance = [](std::uint32_t p) {
        auto channel = [](std::uint32_t v) {
            const double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((p >> 16) & 0xFF) + 0.7152 * channel((p >> 8) & 0xFF) +
               0.0722 * channel(p & 0xFF);
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

TEST_F(SelectedRowRun, TheTextOfASelectedPastClashingOrOverdueRowReadsOnTheHighlight) {
    cedev({"add", "appointment", "Breakfast", "--start", "2026-12-22T07:00"});
    cedev({"add", "appointment", "Clash one", "--start", "2026-12-22T10:00"});
    cedev({"add", "appointment", "Clash two", "--start", "2026-12-22T10:30"});
    cedev({"add", "task", "Taxes", "--due", "2026-12-20", "--priority", "high"});
    auto result = runScript({"tap 82 307", "key Down", "shot past.png", "key Down", "shot clash.png",
                             "tap 25 221", // the task's priority icon selects its row
                             "shot task.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Row {
        const char* what;
        const char* shot;
        RECT rect;
        std::uint32_t unselectedColour; // shown by a row of the same shot that is not selected
        RECT unselected;
    };
    const Row rows[] = {
        {"a past appointment", "past.png", {20, 49, 200, 79}, 0xFF0000, {20, 81, 200, 111}},
        {"a clashing appointment", "clash.png", {20, 81, 200, 111}, 0x808080, {20, 49, 200, 79}},
        {"an overdue task", "task.png", {36, 214, 200, 228}, 0xFF0000, {20, 81, 200, 111}},
    };
    for (const Row& row : rows) {
        std::set<std::uint32_t> colours = support::coloursIn(file(row.shot), row.rect);
        ASSERT_TRUE(colours.contains(Navy)) << row.what << " is selected; see " << file(row.shot);
        colours.erase(Navy);
        ASSERT_FALSE(colours.empty()) << row.what << ": the row's text";
        for (std::uint32_t colour : colours) {
            EXPECT_GE(contrast(colour, Navy), 4.5) << row.what << ": colour " << std::hex << colour
                                                   << " on the highlight; see " << file(row.shot);
        }
        EXPECT_TRUE(support::coloursIn(file(row.shot), row.unselected).contains(row.unselectedColour))
            << row.what << ": an unselected row keeps its colour; see " << file(row.shot);
    }
}

} // namespace
