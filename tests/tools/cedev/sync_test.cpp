/*
 * Runs the build's cedev with a chosen standard input on a test device and turns what it prints
 * into lines that can be compared between devices. A listing is split into lines, loses its first
 * column and is then sorted one day at a time. The text for standard input travels through one
 * file in the fixture's folder, which each run overwrites.
 */
#include "sync_test.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sync_test {

std::string binary(const char* name) {
    const char* dir = std::getenv("DW_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/tools/" + name;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> withoutOids(const std::string& listing, bool sorted) {
    std::vector<std::string> out;
    // Index in `out` of the first item after the latest line without a tab, which is taken as a
    // day's heading. For "Mon", "7\tb", "3\ta", "Tue" it goes 0, 1, 4, and the items at 1 and 2
    // are sorted to "a", "b" when "Tue" arrives.
    std::size_t day = 0;
    for (const std::string& line : lines(listing)) {
        if (line.find('\t') == std::string::npos) {
            std::sort(out.begin() + static_cast<long>(day), out.end());
            out.push_back(line);
            day = out.size();
            continue;
        }
        out.push_back(line.substr(line.find('\t') + 1));
    }
    // No heading follows the last day, so it is sorted here. A listing without headings keeps its
    // printed order unless `sorted` is set.
    if (sorted || day > 0)
        std::sort(out.begin() + static_cast<long>(day), out.end());
    return out;
}

support::RunResult SyncTest::cedev(std::vector<std::string> args, const support::TempDevice& on,
                                   const std::string& input) {
    std::filesystem::path in = files.path() / "stdin";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // shell opens the file.
    std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
    std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$0\" \"$@\" < \"$DW_TEST_STDIN\"",
                                      binary("cedev")};
    shell.insert(shell.end(), args.begin(), args.end());
    support::Environment env = on.environment();
    env.push_back({"DW_TEST_STDIN", in.string()});
    return support::run(shell, env);
}

support::RunResult SyncTest::sync(const support::TempDevice& on) {
    support::RunResult r = cedev({"sync"}, on);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
}

std::vector<std::string> SyncTest::listing(const support::TempDevice& on) {
    std::vector<std::string> out = withoutOids(cedev({"day", "2024-06-01", "14"}, on).out);
    for (std::string& task : withoutOids(cedev({"tasks"}, on).out, true))
        out.push_back(task);
    return out;
}

} // namespace sync_test
