// The filter sheets in the running program: the categories page's own bar, with "Select All" and
// "Clear All", is the one the screen shows and the stylus reaches, whichever page comes first.
#include <gtest/gtest.h>

#include <string>

#include "support/program/program_script.h"

namespace {

// Screen positions for the script's taps. Both filter taps land on entries that are there only
// once TapTools has been sent, so a script sends that one first.
constexpr const char* TapTools = "tap 50 307";
constexpr const char* TapAppointmentFilter = "tap 100 200";
constexpr const char* TapTaskFilter = "tap 100 219";
constexpr const char* TapSelectAll = "tap 27 307";
constexpr const char* TapClearAll = "tap 80 307";
constexpr const char* TapDone = "tap 224 13";

using FilterSheetRun = support::ProgramScriptTest;

// The menu bars a dump lists, topmost first, each with its buttons.
std::vector<std::string> bars(const std::string& dump) {
    std::vector<std::string> found;
    // The search resumes one character past the last hit, so it moves on to the next bar and ends
    // at npos. A dump without bars gives an empty vector, which callers must rule out before
    // front().
    for (std::size_t at = dump.find("menu_worker"); at != std::string::npos;
         at = dump.find("menu_worker", at + 1)) {
        // dumpSection gets only the text from this hit on, so bars already collected are not in
        // it.
        found.push_back(support::dumpSection(dump.substr(at), "menu_worker"));
    }
    return found;
}

TEST_F(FilterSheetRun, TheAppointmentFiltersCategoriesBarIsOnTopAndSelectAllChoosesEveryCategory) {
    cedev({"add", "appointment", "Review", "--start", "2026-12-22T10:00", "--categories", "Work,Home"});
    // The dump comes before Select All is tapped, so it holds the bar as the sheet first opens.
    auto result = runScript({TapTools, TapAppointmentFilter, "dump sheet.txt", TapSelectAll, TapDone});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> shown = bars(read("sheet.txt"));
    ASSERT_FALSE(shown.empty()) << read("sheet.txt");
    EXPECT_NE(shown.front().find("\"Select All\""), std::string::npos) << "the topmost bar is the page's\n"
                                                                       << read("sheet.txt");
    EXPECT_EQ(shown.size(), 2u) << "the page's bar over the frame's, no empty one\n" << read("sheet.txt");
    // The names were added as "Work,Home" but are stored as "Home,Work", so the comparison depends
    // on that order.
    EXPECT_EQ(stored().AFilter, u"Home,Work");

    // This run starts from the filter checked above, so the next check sees what Clear All
    // changed.
    auto cleared = runScript({TapTools, TapAppointmentFilter, TapClearAll, TapDone});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
    EXPECT_EQ(stored().AFilter, u"");
}

TEST_F(FilterSheetRun, TheTaskFiltersFirstPageStillGetsTheSheetsEmptyBar) {
    auto result = runScript({TapTools, TapTaskFilter, "dump sheet.txt", TapDone});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> shown = bars(read("sheet.txt"));
    // The exact count also guards front() below.
    ASSERT_EQ(shown.size(), 2u) << read("sheet.txt");
    EXPECT_EQ(shown.front().find("button"), std::string::npos) << "an empty bar over the frame's\n"
                                                               << shown.front();
}

} // namespace
