// The daywarden executable headless on a temporary device with a frozen clock, for the reminder
// tests: the device filled by cedev, a script run, and the dumps it wrote read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace reminders {

// Where the buttons of a bubble with one entry without a location are on the screen.
constexpr const char* kDismissOne = "tap 199 99";
constexpr const char* kSnoozeOne = "tap 133 99";
constexpr const char* kSnoozeChoicesOne = "tap 50 99";
// The same with a location, one line lower.
constexpr const char* kDismissOneWithLocation = "tap 199 113";

class ReminderRun {
public:
    static std::string program();
    static std::string cedev();

    std::filesystem::path file(const std::string& name) const { return work.path() / name; }
    std::string device() const { return file("device").string(); }

    // cedev on the device; fails the test when it fails, gives its output.
    std::string device(const std::vector<std::string>& args) const;
    // An iCalendar file imported onto the device.
    void import(const std::string& ics) const;

    // Runs the program from `clock` with `lines`; "dump NAME" and "shot NAME" lines name files of
    // the work folder. Returns the program's result.
    support::RunResult run(const std::string& clock, const std::vector<std::string>& lines,
                           const std::vector<std::string>& extra = {}) const;
    std::string dump(const std::string& name) const;

    support::TempDir work;
};

// The bubble's entries in a dump: "subject|time|location" each, in order.
std::vector<std::string> bubbleEntries(const std::string& dump);
int beeps(const std::string& dump);

} // namespace reminders
