/*
 * Checks CompareStringW for linguistic order, the flags that ignore case, accents or symbols,
 * counted lengths and refused arguments. Its three ordering results are all non-zero, which leaves
 * 0 to report a failure, with the reason in the last error.
 */
#include <gtest/gtest.h>

#include "locale_calls.h"

using namespace locale_test;

namespace {

TEST(CompareString, OrdersByTheLocalesRules) {
    // Flags add up: ignoring accents alone still leaves "Résumé" greater than "resume" because of
    // the capital, and equality needs the case flag as well.
    struct {
        LCID lcid;
        DWORD flags;
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {enUS, 0, u"Peopledex.exe", u"Peopledex.exe", CSTR_EQUAL},
        {enUS, 0, u"peopledex.exe", u"Peopledex.exe", CSTR_LESS_THAN}, // case counts without flags
        {enUS, NORM_IGNORECASE, u"PEOPLEDEX.EXE", u"Peopledex.exe", CSTR_EQUAL},
        {enUS, 0, u"apple", u"Banana", CSTR_LESS_THAN}, // linguistic, not by code unit
        {enUS, 0, u"résumé", u"resume", CSTR_GREATER_THAN},
        {enUS, NORM_IGNORENONSPACE, u"résumé", u"resume", CSTR_EQUAL},
        {enUS, NORM_IGNORENONSPACE, u"Résumé", u"resume", CSTR_GREATER_THAN},
        {enUS, NORM_IGNORENONSPACE | NORM_IGNORECASE, u"Résumé", u"resume", CSTR_EQUAL},
        {enUS, NORM_IGNORESYMBOLS, u"co-op", u"coop", CSTR_EQUAL},
        {enUS, NORM_IGNORESYMBOLS | NORM_IGNORECASE, u"Day Warden!", u"daywarden", CSTR_EQUAL},
        {deDE, 0, u"Äpfel", u"Birne", CSTR_LESS_THAN},
    };
    // A length of -1 means that the string runs to its terminator.
    for (const auto& c : cases)
        EXPECT_EQ(CompareStringW(c.lcid, c.flags, c.a, -1, c.b, -1), c.expected)
            << crt::toUtf8(c.a) << " vs " << crt::toUtf8(c.b) << " flags " << c.flags;
}

TEST(CompareString, CountedLengthsAndErrors) {
    // A count cuts the string short: 3 units of "Daywarden" equal "Day", while 4 units give
    // "Dayw", which sorts after its prefix "Day". With counts of 0, both sides are empty, whatever
    // the pointers hold.
    EXPECT_EQ(CompareStringW(enUS, 0, u"Daywarden", 3, u"Day", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(enUS, 0, u"Day", 3, u"Daywarden", 4), CSTR_LESS_THAN);
    EXPECT_EQ(CompareStringW(enUS, 0, u"", 0, u"x", 0), CSTR_EQUAL);
    SetLastError(0);
    // The flag is refused although the two strings are equal, so flags are checked even when they
    // could not change the answer.
    EXPECT_EQ(CompareStringW(enUS, 0x100000, u"a", -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    SetLastError(0);
    EXPECT_EQ(CompareStringW(enUS, 0, nullptr, -1, u"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
