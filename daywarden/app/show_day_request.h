// A request to show a day that the host sent the frame (showday.h): read from its WM_COPYDATA.
#pragma once

#include <optional>
#include <string>

#include <showday.h>
#include <windows.h>

struct ShowDayRequest {
    std::optional<SYSTEMTIME> day;
    std::u16string report; // empty when there is nothing to tell
};

// The registered message that tags the request and that the frame posts to itself.
UINT showDayMessage();

// The request a WM_COPYDATA carries, or none when it is no show-day request or is too short.
std::optional<ShowDayRequest> readShowDayRequest(const COPYDATASTRUCT* data);
