// What the sync commands' tests share: two devices with the same frozen clock, cedev run on them
// with a standard input of the test's choosing, and their listings compared without the oids,
// which differ between devices.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"

namespace sync_test {

// A program of the build's tools/ folder.
std::string binary(const char* name);

std::vector<std::string> lines(const std::string& text);

// A listing without its first column. Items of one start come in the order of their oids, so each
// day's lines (and, with `sorted`, a task listing) are compared sorted.
std::vector<std::string> withoutOids(const std::string& listing, bool sorted = false);

class SyncTest : public ::testing::Test {
protected:
    // cedev on a device with `input` on its standard input, as a person pipes a password in.
    support::RunResult cedev(std::vector<std::string> args, const support::TempDevice& on,
                             const std::string& input = {});
    // A run of every account, which is expected to succeed.
    support::RunResult sync(const support::TempDevice& on);
    // Fourteen days from 1 June 2024 and the tasks, without their oids.
    std::vector<std::string> listing(const support::TempDevice& on);

    support::TempDir files;
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::TempDevice other{support::makeTime(2024, 6, 5, 8, 0)};
};

} // namespace sync_test
