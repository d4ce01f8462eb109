// A device for one test: created with its defaults in a fresh temporary directory, opened for this
// process, closed and removed at the end. Optionally with the device clock frozen.
#pragma once

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "windef.h"

namespace support {

class TempDevice {
public:
    // Freezes the device clock at `clock` when given; it follows the host again at the end.
    explicit TempDevice(std::optional<SYSTEMTIME> clock = std::nullopt);
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    bool isOpen() const { return open_; }
    // The device directory.
    const std::filesystem::path& path() const { return path_; }
    // For processes started on this device: DAYWARDEN_DEVICE and, when frozen, DAYWARDEN_CLOCK.
    Environment environment() const;

    // Freezes the device clock of this process (and of processes started afterwards).
    void freezeClock(const SYSTEMTIME& time);

private:
    TempDir dir_;
    std::filesystem::path path_;
    std::optional<SYSTEMTIME> clock_;
    bool open_ = false;
};

// A test with its own temporary device.
class DeviceTest : public ::testing::Test {
protected:
    TempDevice device;
};

// A SYSTEMTIME from its parts, for frozen clocks and dates under test; the day of the week is 0.
SYSTEMTIME makeTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                    WORD milliseconds = 0);

} // namespace support
