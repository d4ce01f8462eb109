// How the real program ends when a person or the system asks: SIGTERM and SIGINT close it through
// its own path (its settings saved) also while a script is still running, and headless without a
// script it says how to stop it and keeps running until then.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ProgramStop : public ::testing::Test {
protected:
    static std::string program() { return std::string(DW_BINARY_DIR) + "/daywarden/daywarden"; }
    static std::string cedev() { return std::string(DW_BINARY_DIR) + "/tools/cedev"; }
    fs::path file(const std::string& name) const { return work.path() / name; }

    std::string savedView() {
        return support::run({cedev(), "--device", file("device").string(), "reg", "get",
                             "HKCU\\Software\\Daywarden", "View"})
            .out;
    }

    // Waits for a file the program writes (a state, not a time); false when the program ended first.
    static bool waitForFile(const fs::path& path, pid_t pid) {
        while (!fs::exists(path)) {
            if (::kill(pid, 0) != 0) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Alive and not a zombie waiting to be collected.
    static bool running(pid_t pid) {
        std::string stat = support::readFile("/proc/" + std::to_string(pid) + "/stat");
        auto end = stat.rfind(')');
        return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
    }

    support::TempDir work;
};

TEST_F(ProgramStop, ASignalStopsARunningScriptAndClosesTheProgramWithItsSettingsSaved) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(file("device"));
        fs::remove(file("started.txt"));
        {
            std::ofstream script(file("script.txt"));
            script << "tap 130 307\n" // the month view
                   << "dump " << file("started.txt").string() << "\n";
            // Far more than the signal lets run: each line waits for the program to finish it.
            for (int i = 0; i < 5000; ++i) {
                script << "key Right\nkey Left\n";
            }
            script << "dump " << file("ended.txt").string() << "\n";
        }
        support::ChildProcess child({program(), "--headless", "--device", file("device").string(), "--clock",
                                     "2026-12-22T09:00", "--script", file("script.txt").string()});
        ASSERT_TRUE(waitForFile(file("started.txt"), child.pid())) << child.wait().err;
        ::kill(child.pid(), signal);
        auto result = child.wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_FALSE(fs::exists(file("ended.txt"))) << "the script ran on to its end after the signal";
        EXPECT_NE(savedView().find('3'), std::string::npos)
            << "the month view was not saved: " << savedView();
    }
}

TEST_F(ProgramStop, HeadlessWithoutAScriptSaysHowToStopItAndRunsUntilThen) {
    // The program's stderr joined to the stdout the test reads line by line.
    support::ChildProcess child(
        {"/bin/sh", "-c", "exec \"$0\" --headless --device \"$1\" 2>&1", program(), file("device").string()});
    auto line = child.readLine(std::chrono::seconds(30));
    ASSERT_TRUE(line.has_value()) << child.wait().out;
    EXPECT_NE(line->find("without a window"), std::string::npos) << *line;
    EXPECT_NE(line->find("Ctrl+C"), std::string::npos) << *line;
    EXPECT_TRUE(running(child.pid())) << "it did not keep running";
    ::kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.wait().exitCode, 0);
}

} // namespace
