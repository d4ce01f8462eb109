// The daywarden executable as a person meets it: started headless on a temporary device with the
// clock frozen at 22 December 2026, 9:00, driven by a script of taps and keys, and judged by the
// screen's dumps and shots and by what it left on the device.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "support/child_process.h"
#include "support/temp_device.h"

namespace support {

// The lines of a dump from the first line starting with `header` to the next unindented line.
std::string dumpSection(const std::string& dump, const std::string& header);

class ProgramScriptTest : public ::testing::Test {
protected:
    static std::string program();

    std::filesystem::path file(const std::string& name) const { return work.path() / name; }
    // The text of file(name); empty when there is none.
    std::string read(const std::string& name) const;

    // The program's command line on the test's device with `extra` after the device options.
    std::vector<std::string> command(const std::vector<std::string>& extra) const;

    // Runs the program with the script's lines; `dump NAME` and `shot NAME` write to file(NAME),
    // a dump once the program is idle.
    RunResult runScript(const std::vector<std::string>& lines, const Environment& env = {});

    // Runs the device tool on the test's device; fails the test when it fails.
    std::string cedev(const std::vector<std::string>& args);

    // The settings the program left in the device's registry.
    AppSettings stored() const;

    TempDevice device{makeTime(2026, 12, 22, 9, 0)};
    TempDir work;
};

} // namespace support
