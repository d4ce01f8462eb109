// How the host asks the program's frame to show a day: after `daywarden --open FILE` imported a
// calendar file, the frame (in this process or in the device's running Daywarden) comes to the
// front, shows the file's day in its current view and shows what the import reported.
//
// The request is a WM_COPYDATA whose dwData is the registered message SHOWDAYMESSAGE and whose data
// is a SHOWDAYDATA followed by the report: UTF-16 text, no terminator, none when the import was
// clean. WM_COPYDATA is the message whose data reaches a frame in another process of the device.
// The frame takes a copy, answers TRUE at once and then posts the registered message to itself,
// so that the message box it may show never keeps the sender waiting.
#pragma once

#include "windef.h"
#include "winuser.h"

#define SHOWDAYMESSAGE u"DaywardenShowDay"

typedef struct tagSHOWDAYDATA {
    DWORD cbSize;     // sizeof(SHOWDAYDATA)
    SYSTEMTIME stDay; // the day to show; wYear 0: none (nothing dated was imported)
} SHOWDAYDATA;
