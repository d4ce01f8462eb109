// cedev's sync commands run in cedev-sync, the program installed beside cedev, so that cedev's own
// process loads no network library.
#include <cstdlib>
#include <elf.h>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path tools() {
    const char* dir = std::getenv("DW_BINARY_DIR");
    return fs::path(dir ? dir : ".") / "tools";
}

// Whether the program names a dynamic loader (a PT_INTERP header); a fully static one loads nothing.
bool asksForLoader(const fs::path& program) {
    std::ifstream in(program, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    EXPECT_TRUE(in && header.e_ident[EI_CLASS] == ELFCLASS64) << program;
    for (int i = 0; in && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * header.e_phentsize));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (in && segment.p_type == PT_INTERP)
            return true;
    }
    return false;
}

TEST(SyncProgram, CedevLoadsNoNetworkLibraryButKnowsTheSyncCommands) {
    if (asksForLoader(tools() / "cedev")) {
        // The dynamic loader lists what it would load and stops (what ldd does).
        support::RunResult loaded =
            support::run({(tools() / "cedev").string(), "--version"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        ASSERT_NE(loaded.out.find("libc.so"), std::string::npos) << loaded.out;
        EXPECT_EQ(loaded.out.find("libcurl"), std::string::npos) << loaded.out;
        EXPECT_EQ(loaded.out.find("libxml2"), std::string::npos) << loaded.out;
    } else {
        // Nothing is loaded; neither library may be linked into the program itself.
        std::ifstream in(tools() / "cedev", std::ios::binary);
        std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(program.find("curl_easy_"), std::string::npos);
        EXPECT_EQ(program.find("xmlReadMemory"), std::string::npos);
    }

    support::RunResult help = support::run({(tools() / "cedev").string(), "--help"});
    for (const char* command : {"  sync  ", "  sync add  ", "  sync list  ", "  sync remove  "})
        EXPECT_NE(help.out.find(command), std::string::npos) << command << "\n" << help.out;
    support::RunResult usage = support::run({(tools() / "cedev").string(), "sync", "add", "--help"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_TRUE(usage.out.starts_with("usage: cedev [--device DIR] sync add NAME URL [--user USER]"))
        << usage.out;
}

TEST(SyncProgram, TheProgramBesideCedevGetsTheCommandLineInputAndExitStatusNotOneOnThePath) {
    support::TempDir dir;
    const fs::path cedev = dir.path() / "cedev", device = dir.path() / "device";
    fs::copy_file(tools() / "cedev", cedev);
    // The build's cedev-sync is on the PATH, but only the one beside the executable counts.
    std::string path = tools().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    support::RunResult missing =
        support::run({cedev.string(), "--device", device.string(), "sync", "list"}, {{"PATH", path}});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot run " + (dir.path() / "cedev-sync").string()), std::string::npos)
        << missing.err;
    EXPECT_FALSE(fs::exists(device));

    // A stand-in that shows what it was given: its arguments, its standard input, an exit status.
    std::ofstream(dir.path() / "cedev-sync") << "#!/bin/sh\nprintf '%s|' \"$@\"\ncat\nexit 7\n";
    fs::permissions(dir.path() / "cedev-sync", fs::perms::owner_all);
    std::ofstream(dir.path() / "stdin") << "the password\n";
    support::RunResult run = support::run({"/bin/sh", "-c", "exec \"$0\" \"$@\" < \"$DW_TEST_STDIN\"",
                                           cedev.string(), "--device", device.string(), "sync", "add", "work",
                                           "https://cal.example.org/ann/", "--user", "ann"},
                                          {{"DW_TEST_STDIN", (dir.path() / "stdin").string()}});
    EXPECT_EQ(run.exitCode, 7) << run.err;
    EXPECT_EQ(run.out, "--device|" + device.string() +
                           "|sync|add|work|https://cal.example.org/ann/|--user|ann|"
                           "the password\n");
    // A command line cedev refuses never reaches it.
    support::RunResult bad = support::run({cedev.string(), "sync", "add", "work", "--no-such-option"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
}

} // namespace
