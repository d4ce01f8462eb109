/*
 * Runs the daywarden program and the cedev tool as child processes on a test's device and reads
 * back what they leave. A test fills the device with device() or import(), plays script lines with
 * run(), then passes the text from dump() to bubbleEntries() and beeps(). Names tie the steps
 * together: run() expands the short name after "dump" or "shot" through file(), and dump() reads
 * that same path.
 */
#include "reminder_run.h"

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "support/files.h"

namespace reminders {

std::string ReminderRun::program() {
    return std::string(DW_BINARY_DIR) + "/daywarden/daywarden";
}

std::string ReminderRun::cedev() {
    return std::string(DW_BINARY_DIR) + "/tools/cedev";
}

// A failing tool marks the test as failed but does not stop it; the caller still gets the output.
std::string ReminderRun::device(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{cedev(), "--device", device()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto result = support::run(argv);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

void ReminderRun::import(const std::string& ics) const {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // cedev reads it.
    std::ofstream(file("import.ics")) << ics;
    device({"import", file("import.ics").string()});
}

support::RunResult ReminderRun::run(const std::string& clock, const std::vector<std::string>& lines,
                                    const std::vector<std::string>& extra) const {
    std::ofstream script(file("script.txt"));
    for (const std::string& line : lines) {
        // Both prefixes are five characters with their blank, so "dump due.txt" splits into "dump
        // " and "due.txt".
        if (line.rfind("dump ", 0) == 0 || line.rfind("shot ", 0) == 0)
            script << line.substr(0, 5) << file(line.substr(5)).string() << "\n";
        else
            script << line << "\n";
    }
    // Closed here so that the whole script is on disk when the program opens it.
    script.close();
    std::vector<std::string> argv{"/usr/bin/timeout", "-s",         "KILL",     "60",
                                  program(),          "--headless", "--device", device(),
                                  "--clock",          clock,        "--script", file("script.txt").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // The user's desktop, if the tests run on one, gets no notifications from them.
    return support::run(argv, {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", ""}});
}

std::string ReminderRun::dump(const std::string& name) const {
    return support::readFile(file(name));
}

std::vector<std::string> bubbleEntries(const std::string& dump) {
    std::vector<std::string> entries;
    std::regex line("\n  reminder \"([^\"]*)\" time=\"([^\"]*)\" location=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), line); it != std::sregex_iterator(); ++it)
        entries.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" + (*it)[3].str());
    return entries;
}

// Gives -1 when the dump does not end in a count, which keeps a missing line apart from zero
// sounds.
int beeps(const std::string& dump) {
    std::smatch m;
    return std::regex_search(dump, m, std::regex("(^|\n)beeps=([0-9]+)\n$")) ? std::stoi(m[2]) : -1;
}

} // namespace reminders
