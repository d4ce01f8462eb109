// The program's date and time arithmetic on the platform's three representations: SYSTEMTIME (the
// program's own dates), FILETIME (the scale for stepping by days and minutes) and the automation
// DATE (the store's times). All local time; there are no time zones.
#pragma once

#include "oleauto.h"
#include "winbase.h"
#include "windef.h"
#include "winnls.h"

// 100-nanosecond units of FILETIME.
constexpr LONGLONG OneDay = 864000000000LL;
constexpr LONGLONG OneMinute = 600000000LL;

// Fills the date from the device clock and returns it.
SYSTEMTIME& localNow(SYSTEMTIME& date);
// Copies all sixteen bytes; 0 (nothing written) for a null destination, else 1.
int copyDate(const SYSTEMTIME& source, SYSTEMTIME* destination);
// Copies the source, then sets the day of the week from its date.
void assignDate(SYSTEMTIME& date, const SYSTEMTIME& source);

// 0 = Sunday ... 6 = Saturday, of the proleptic Gregorian calendar. Not stored into the date.
int dayOfWeek(int year, int month, int day);
int dayOfWeek(const SYSTEMTIME& date);

// Setters of the date fields; each sets the day of the week again and keeps the time of day.
void setCalendarDate(SYSTEMTIME& date, int month, int day, int year);
// Days outside 1-31 leave the date as it was; the day is not checked against the month's length.
void setDayOfMonth(SYSTEMTIME& date, int day);

// Hour, minute and second as given, milliseconds 0.
void setTimeOfDay(SYSTEMTIME& date, int hour, int minute, int second);
void clearTimeOfDay(SYSTEMTIME& date);

// Steps on the FILETIME scale; the milliseconds stay and the day of the week follows.
void addDays(SYSTEMTIME& date, LONGLONG days);
void addMinutes(SYSTEMTIME& date, LONGLONG minutes);
// To the first day of the month `months` away (-11 to 11); the time of day stays.
void addMonthsToFirst(SYSTEMTIME& date, SHORT months);

// Whether the automation date falls on the same year, month and day.
bool isSameDay(const SYSTEMTIME& date, DATE other);
// The ISO 8601 week number, 1-53: weeks begin on Monday, week 1 holds the year's first Thursday.
int isoWeekNumber(const SYSTEMTIME& date);

DATE toOleDate(const SYSTEMTIME& date);
void fromOleDate(SYSTEMTIME& date, DATE value);

// Formatting, always in the system default locale. The pictures come from the callers, who read
// them from the user's default locale. Each returns the characters written with the terminator,
// 0 on failure.
int formatDate(const SYSTEMTIME& date, LPCWSTR pattern, LPWSTR buffer, int capacity);
int formatShortDate(const SYSTEMTIME& date, LPWSTR buffer, int capacity);
int formatTime(const SYSTEMTIME& date, LPCWSTR pattern, LPWSTR buffer, int capacity, DWORD flags);
