// daywarden --open FILE: the file imported into the device's store as cedev import does it, and
// the result handed to the program's frame as a show-day request (showday.h): the file's first day
// and, when the import met problems, their report for a message box.
#pragma once

#include <optional>
#include <string>

#include "windows.h"

namespace host {

struct OpenedFile {
    bool imported = false;         // something was saved
    std::optional<SYSTEMTIME> day; // the day of its first item, when it had a dated one
    std::u16string report;         // for the message box; empty when the import was clean
};

// Imports `file` ("-": standard input) into the open device's store. Problems go to stderr too.
OpenedFile importForOpening(const std::string& file);

// The running Daywarden of this device, in this process or another; null when none runs.
HWND findRunningFrame();

// The program's frame in this process, once it is there and shown; null before.
HWND localFrame();

// Sends the request to `frame`; true when the frame took it.
bool showOpenedFile(HWND frame, const OpenedFile& opened);

} // namespace host
