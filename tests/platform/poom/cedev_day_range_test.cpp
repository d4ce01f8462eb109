// cedev's day command over a range of days in one process: each day under its date line, a free
// day with its line alone, and a bad number of days refused with the usage.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_device.h"

namespace {

std::filesystem::path cedevPath() {
    return std::filesystem::path(DW_BINARY_DIR) / "tools/cedev";
}

TEST(CedevDayRangeTest, EachDayComesUnderItsDateAndBadCountsAreRefused) {
    support::TempDevice device;
    std::string cedev = cedevPath().string();
    for (const char* start : {"2024-06-03T09:00", "2024-06-05T18:00"})
        ASSERT_EQ(support::run({cedev, "add", "appointment", start, "--start", start}, device.environment())
                      .exitCode,
                  0);

    support::RunResult range = support::run({cedev, "day", "2024-06-03", "3"}, device.environment());
    ASSERT_EQ(range.exitCode, 0) << range.err;
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = range.out.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(range.out.substr(from, end - from));
    ASSERT_EQ(lines.size(), 5u) << range.out;
    EXPECT_EQ(lines[0], "2024-06-03");
    EXPECT_NE(lines[1].find("\t2024-06-03T09:00\t"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "2024-06-04");
    EXPECT_EQ(lines[3], "2024-06-05");
    EXPECT_NE(lines[4].find("\t2024-06-05T18:00\t"), std::string::npos) << lines[4];

    // Without a count the output is the one day's lines, as before the range form.
    support::RunResult one = support::run({cedev, "day", "2024-06-03"}, device.environment());
    EXPECT_EQ(one.out, lines[1] + "\n");

    for (const char* days : {"0", "3661", "x", "-1", "2.5"}) {
        support::RunResult bad = support::run({cedev, "day", "2024-06-03", days}, device.environment());
        EXPECT_EQ(bad.exitCode, 2) << days;
        EXPECT_NE(bad.err.find(std::string("'") + days + "'"), std::string::npos) << bad.err;
    }
}

} // namespace
