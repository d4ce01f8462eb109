// The programs build on a machine without GoogleTest and Google Benchmark: configuring without them
// leaves the tests and benchmarks out and keeps daywarden, cedev and calgen, and insisting on the
// tests without them fails at once with the reason.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

// Both configure runs write into build folders of their own under one temporary folder, so nothing
// cached by the first can answer for the second.
TEST(ProgramsBuildTest, ConfiguresTheProgramsAloneWithoutTheTestLibraries) {
    support::TempDir dir;
    const std::string cmake = first_use::hostProgram("cmake");
    // CMake treats a package disabled this way as not found even where it is installed, so the
    // test also means something on a machine that has both libraries.
    const std::vector<std::string> without = {"-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                              "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"};
    std::vector<std::string> configure = {
        cmake, "-S", first_use::sourceDir().string(), "-B", (dir.path() / "build").string(), "-G", "Ninja"};
    configure.insert(configure.end(), without.begin(), without.end());
    support::RunResult configured = support::run(configure);
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    EXPECT_NE(configured.out.find("The tests and benchmarks are left out"), std::string::npos)
        << configured.out;

    // The help target only lists the targets; nothing is compiled here.
    support::RunResult targets =
        support::run({cmake, "--build", (dir.path() / "build").string(), "--target", "help"});
    ASSERT_EQ(targets.exitCode, 0) << targets.err;
    // The newline before and the colon after pin the whole name at the start of a line: "cedev:"
    // is not satisfied by a target called cedev-sync.
    for (const char* program : {"daywarden:", "cedev:", "calgen:"})
        EXPECT_NE(targets.out.find(std::string("\n") + program), std::string::npos) << program;
    EXPECT_EQ(targets.out.find("test_"), std::string::npos);
    EXPECT_EQ(targets.out.find("bench_"), std::string::npos);
    // The build file is searched as well, since a reference to the library need not show up as a
    // target name.
    EXPECT_EQ(support::readFile(dir.path() / "build/build.ninja").find("gtest"), std::string::npos);

    std::vector<std::string> insist = {cmake,
                                       "-S",
                                       first_use::sourceDir().string(),
                                       "-B",
                                       (dir.path() / "insist").string(),
                                       "-G",
                                       "Ninja",
                                       "-DDW_TESTS=ON"};
    insist.insert(insist.end(), without.begin(), without.end());
    support::RunResult refused = support::run(insist);
    // Any failing exit code will do, but the error output has to name the package that was asked
    // for.
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("GTest"), std::string::npos) << refused.err;
}

} // namespace
