// One occurrence of an appointment as the views draw it: built by PimSession::queryDay.
#pragma once

#include <string>

#include <oleauto.h>
#include <windef.h>

struct AppointmentEntry {
    // The icons of the views' shared appointment image list that an entry may lead with.
    static constexpr SHORT AppointmentIcon = 0;
    static constexpr SHORT ReminderIcon = 2;
    static constexpr SHORT NoIcon = -1;

    // For an occurrence of a series this is the series' oid, which moving and deleting rely on.
    DWORD oid = 0;
    bool recurring = false;
    // The day's occurrence was changed in its series: text, times and flags are the exception's.
    bool exceptionInstance = false;
    bool allDay = false;
    bool isPrivate = false;
    bool hasNote = false;
    SHORT marker = AppointmentIcon;
    std::u16string text;
    // Both all zero for an all-day event; end equals start when the duration is not positive.
    SYSTEMTIME start{};
    SYSTEMTIME end{};
    LONG duration = 0; // minutes
};
