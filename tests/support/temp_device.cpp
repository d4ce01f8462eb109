/*
 * Opens a device in a fresh temporary directory and passes its path and frozen clock on to child
 * processes. The destructor undoes this in reverse: it frees the clock and closes the device, and
 * only then does the directory member remove the files.
 */
#include "support/temp_device.h"

#include <cstdio>

#include "device/device.h"
#include "kernel/clock.h"

namespace support {

// The path is built from dir_, which must therefore stay declared before path_.
TempDevice::TempDevice(std::optional<SYSTEMTIME> clock) : path_(dir_.path() / "device") {
    if (dir_.path().empty())
        return;
    std::optional<std::string> error = device::open(path_);
    if (error) {
        ADD_FAILURE() << "cannot open a temporary device: " << *error;
        return;
    }
    open_ = true;
    if (clock)
        freezeClock(*clock);
}

TempDevice::~TempDevice() {
    if (clock_)
        kernel::clock::follow();
    if (open_)
        device::close();
}

void TempDevice::freezeClock(const SYSTEMTIME& time) {
    clock_ = time;
    kernel::clock::freeze(time);
}

// A clock of 5 June 2024, 8:00 becomes "2024-06-05T08:00:00"; milliseconds are dropped.
Environment TempDevice::environment() const {
    Environment env{{"DAYWARDEN_DEVICE", path_.string()}};
    if (clock_) {
        char text[64];
        std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", clock_->wYear, clock_->wMonth,
                      clock_->wDay, clock_->wHour, clock_->wMinute, clock_->wSecond);
        env.emplace_back("DAYWARDEN_CLOCK", text);
    }
    return env;
}

SYSTEMTIME makeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

} // namespace support
