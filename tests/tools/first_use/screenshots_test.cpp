// scripts/screenshots twice into two folders: the same pictures byte for byte, none of them blank.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotsTest, ASecondRunGivesTheSamePictures) {
    ASSERT_TRUE(fs::exists(first_use::daywardenPath())) << first_use::daywardenPath() << " is not built";
    support::TempDir first, second;
    const std::string script = (first_use::sourceDir() / "scripts/screenshots").string();
    const support::Environment env{{"DW_BUILD_DIR", first_use::binaryDir().string()}};
    for (const fs::path& out : {first.path(), second.path()}) {
        support::RunResult made = support::run({script, out.string()}, env);
        ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    }
    for (const char* picture :
         {"agenda.png", "week.png", "month.png", "fast-task-entry.png", "options.png"}) {
        const std::string a = support::readFile(first.path() / picture);
        // A 240 x 320 screen of one colour compresses to well under a kilobyte.
        EXPECT_GT(a.size(), 2000u) << picture;
        EXPECT_TRUE(a == support::readFile(second.path() / picture)) << picture << " differs between runs";
    }
}

} // namespace
