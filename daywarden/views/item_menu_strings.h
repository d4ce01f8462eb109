// The texts of the item menus and of the agenda's lists, by their string-table numbers, read from
// the program's resources.
#pragma once

#include <string>

#include <windef.h>

enum ViewString : UINT {
    IDS_NEW_APPOINTMENT_ITEM = 7,
    IDS_DELETE_ITEM = 8,
    IDS_BEAM_ITEM = 9,
    IDS_MOVE_APPOINTMENT_BY = 12,
    IDS_PRIORITY_HIGH = 15,
    IDS_PRIORITY_NORMAL = 16,
    IDS_PRIORITY_LOW = 17,
    IDS_NEW_TASK_ITEM = 18,
    IDS_PRIORITY = 19,
    IDS_DELETE_TASK = 21,
    IDS_TASK_DATES = 22,
    IDS_NO_DATE = 25,
    IDS_MINUTES = 26,
    IDS_HOURS = 27,
    IDS_DAYS = 28,
    IDS_WEEK = 29,
    IDS_HOUR = 30,
    IDS_DAY = 31,
};

// The string's text; empty when the resources have none.
std::u16string loadViewString(UINT id);
