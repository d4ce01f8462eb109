// The separator lines of the sheets' pages in the running program: one pixel each, however the
// dialog units of their rows round.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gdi/png_codec.h"
#include "gdi/surface.h"
#include "support/program/program_script.h"

namespace {

using PageSeparatorRun = support::ProgramScriptTest;

// The heights of the runs of non-white rows down the page's right edge, where only the separators
// reach.
std::vector<int> lineHeights(const std::filesystem::path& png) {
    std::vector<int> heights;
    std::optional<gdi::Surface> shot = gdi::readPng(png);
    if (!shot)
        return heights;
    int run = 0;
    for (int y = 27; y < 274; ++y) {
        if (shot->pixel(236, y) != 0xFFFFFF) {
            ++run;
        } else if (run > 0) {
            heights.push_back(run);
            run = 0;
        }
    }
    return heights;
}

TEST_F(PageSeparatorRun, EverySeparatorOfTheOptionsAndTaskFilterPagesIsOnePixel) {
    auto result = runScript({"tap 50 307", "tap 100 257", "shot general.png",    // Options...
                             "tap 86 285", "shot appointment.png", "tap 224 13", // its second page
                             "tap 50 307", "tap 100 219", "shot task_filter.png", "tap 224 13"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Page {
        const char* shot;
        std::size_t lines;
    };
    for (const Page& page :
         {Page{"general.png", 3}, Page{"appointment.png", 1}, Page{"task_filter.png", 1}}) {
        std::vector<int> heights = lineHeights(file(page.shot));
        EXPECT_EQ(heights, std::vector<int>(page.lines, 1)) << "see " << file(page.shot);
    }
}

} // namespace
