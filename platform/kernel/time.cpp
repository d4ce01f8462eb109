// The time functions of the kernel's facade.
#include "kernel/clock.h"
#include "kernel/file_time.h"
#include "winbase.h"

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    if (systemTime == nullptr || fileTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto ticks = kernel::file_time::ticksFromSystemTime(*systemTime);
    // Tested before the output is written, so a time that cannot be converted leaves *fileTime as
    // it was.
    if (!ticks) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fileTime = kernel::file_time::fromTicks(*ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (fileTime == nullptr || systemTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto time = kernel::file_time::systemTimeFromTicks(kernel::file_time::toTicks(*fileTime));
    // As in the other direction, *systemTime is left untouched on failure.
    if (!time) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *systemTime = *time;
    return TRUE;
}

// Compares whole tick counts and gives -1, 0 or 1. Both pointers must be valid, as neither is
// checked for null.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    auto x = kernel::file_time::toTicks(*a);
    auto y = kernel::file_time::toTicks(*b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The device has no time zone: local and universal file times are the same numbers.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *localFileTime = *fileTime;
    return TRUE;
}

// With no zone offset the way back is the same copy, null checks and last error included.
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    return FileTimeToLocalFileTime(localFileTime, fileTime);
}

// A null pointer is ignored without setting an error.
void GetLocalTime(LPSYSTEMTIME time) {
    if (time != nullptr)
        *time = kernel::clock::now();
}

// Without a time zone, universal time is the local time.
void GetSystemTime(LPSYSTEMTIME time) {
    GetLocalTime(time);
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
    // The conversion serves only as a check here: its ticks are dropped, and the clock is set from
    // the fields as given, or not touched at all when they do not convert.
    if (time == nullptr || !kernel::file_time::ticksFromSystemTime(*time)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    kernel::clock::set(*time);
    return TRUE;
}
