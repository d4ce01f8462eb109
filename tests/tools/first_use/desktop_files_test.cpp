// The installed files a desktop and a shell read, checked by their own tools: the AppStream
// metadata (appstreamcli), the desktop entry (desktop-file-validate), the manual pages (man), and
// cedev's completions as bash and zsh load them from the prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;

class DesktopFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix = new support::TempDir;
        support::RunResult installed =
            support::run({first_use::hostProgram("cmake"), "--install", first_use::binaryDir().string(),
                          "--prefix", prefix->path().string()});
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    }
    static void TearDownTestSuite() {
        delete prefix;
        prefix = nullptr;
    }
    static fs::path installed(const char* path) { return prefix->path() / path; }
    // A host tool by name; the test fails, naming it, when it is missing (scripts/deps installs it).
    static std::string tool(const std::string& name) {
        std::string path = first_use::hostProgram(name);
        EXPECT_TRUE(fs::exists(path)) << name << " is not installed (scripts/deps installs it)";
        return path;
    }
    static support::TempDir* prefix;
};

support::TempDir* DesktopFilesTest::prefix = nullptr;

TEST_F(DesktopFilesTest, TheValidatorsAcceptTheMetadataTheEntryAndTheManualPages) {
    const fs::path metainfo = installed("share/metainfo/org.daywarden.Daywarden.metainfo.xml");
    support::RunResult appstream =
        support::run({tool("appstreamcli"), "validate", "--no-net", "--strict", metainfo.string()});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.out << appstream.err;

    support::RunResult entry = support::run(
        {tool("desktop-file-validate"), installed("share/applications/daywarden.desktop").string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");

    for (const char* page : {"share/man/man1/daywarden.1", "share/man/man1/cedev.1"}) {
        support::RunResult man = support::run({tool("man"), "--warnings", "-l", installed(page).string()},
                                              {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
        EXPECT_EQ(man.exitCode, 0) << page << man.err;
        EXPECT_EQ(man.err, "") << page;
        EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << page;
    }
    EXPECT_NE(support::readFile(installed("share/doc/Daywarden/LICENSE")).find("MIT License"),
              std::string::npos);
}

// Completion as bash runs it: the function the file registers, called with the words typed; the
// commands and options come from the installed cedev.
TEST_F(DesktopFilesTest, BashCompletesCedevsCommandsAndOptions) {
    const std::string script = R"(
set -u
source "$1"
complete -p cedev
t() { COMP_WORDS=("$@"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); COMPREPLY=(); _cedev; echo "${COMPREPLY[*]}"; }
t cedev im
t cedev reg ""
t cedev sync ""
t cedev sync add work --
t cedev --device /tmp/d search --t
t cedev import --t
)";
    support::RunResult completed = support::run(
        {tool("bash"), "-c", script, "bash", installed("share/bash-completion/completions/cedev").string()},
        {{"PATH", installed("bin").string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(completed.exitCode, 0) << completed.err;
    EXPECT_EQ(completed.err, "");
    EXPECT_EQ(completed.out, "complete -o bashdefault -o filenames -F _cedev cedev\n"
                             "import\n"
                             "delete get list set\n"
                             "add list remove\n"
                             "--user --allow-http --help\n"
                             "--to --tasks\n"
                             "--tz\n");
}

// zsh finds the function through its #compdef line once the prefix's folder is on fpath.
TEST_F(DesktopFilesTest, ZshLoadsTheCompletionFromThePrefix) {
    const fs::path functions = installed("share/zsh/site-functions");
    support::RunResult syntax = support::run({tool("zsh"), "-n", (functions / "_cedev").string()});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err;
    support::RunResult loaded = support::run(
        {tool("zsh"), "-fc",
         "fpath=(\"$1\" $fpath); autoload -Uz compinit && compinit -u -D && print -r -- $_comps[cedev]",
         "zsh", functions.string()},
        {{"HOME", prefix->path().string()}});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(loaded.out, "_cedev\n");
}

} // namespace
