// The installed files a desktop and a shell read, checked by their own tools: the AppStream
// metadata (appstreamcli), the desktop entry (desktop-file-validate), the manual pages (man), and
// cedev's completions as bash and zsh load them from the prefix; and the entry's Exec line opening
// a calendar file with the installed program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// The entry's Exec line as a desktop expands it: arguments split at spaces outside double quotes,
// %f replaced by the file's path, or left out with it when there is none; no shell.
std::vector<std::string> expandExec(const fs::path& entry, const std::string& file) {
    std::string exec;
    std::ifstream in(entry);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Exec=", 0) == 0)
            exec = line.substr(5);
    }
    std::vector<std::string> argv;
    std::string word;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == '\\' && quoted && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == ' ' && !quoted) {
            if (inWord)
                argv.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == 'f') {
            word += file;
            ++i;
            inWord = inWord || !file.empty();
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        argv.push_back(word);
    return argv;
}

TEST_F(DesktopFilesTest, TheEntryOpensACalendarFileOnItsFirstDayAndStartsAsUsualWithout) {
    const fs::path entry = installed("share/applications/daywarden.desktop");
    EXPECT_NE(support::readFile(entry).find("\nMimeType=text/calendar;\n"), std::string::npos);
    support::TempDir work;
    // A name with a space and letters outside ASCII, as downloads have.
    const fs::path calendar = work.path() / "Réunion d'équipe.ics";
    std::ofstream(calendar, std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:m1\r\n"
           "SUMMARY:Team meeting\r\nDTSTART:20270114T093000\r\nDTEND:20270114T103000\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
    const fs::path script = work.path() / "script.txt";
    // The agenda (the button), then the date bar's calendar (its title), which shows its day.
    std::ofstream(script) << "tap 82 307\ntap 30 37\nidle\ndump " << (work.path() / "dump.txt").string()
                          << "\nkey Escape\n";
    struct Case {
        std::string file;
        const char* selected;
    };
    for (const Case& c : {Case{calendar.string(), "selected 2027-01-14"}, Case{"", "selected 2026-12-22"}}) {
        std::vector<std::string> argv = expandExec(entry, c.file);
        ASSERT_FALSE(argv.empty()) << "no Exec line";
        EXPECT_EQ(argv.front(), installed("bin/daywarden").string());
        argv.insert(argv.end(), {"--headless", "--device", (work.path() / "device").string(), "--clock",
                                 "2026-12-22T09:00", "--script", script.string()});
        support::RunResult run = support::run(argv);
        EXPECT_EQ(run.exitCode, 0) << c.file << run.err;
        std::string dump = support::readFile(work.path() / "dump.txt");
        EXPECT_NE(dump.find(c.selected), std::string::npos) << c.file << "\n" << dump;
        EXPECT_EQ(dump.find("Dialog"), std::string::npos) << "a clean file shows no box\n" << dump;
    }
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
