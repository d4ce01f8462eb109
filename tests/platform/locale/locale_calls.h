// The locale functions called the way the program calls them: a size query first, then the text,
// as UTF-8 so that a failing comparison prints readably.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crt/utf.h"
#include "support/temp_device.h"
#include "winbase.h"
#include "winnls.h"

namespace locale_test {

constexpr LCID enUS = 0x0409;
constexpr LCID enGB = 0x0809;
constexpr LCID deDE = 0x0407;

using support::makeTime;

// Checks that the size query and the call with exactly that capacity agree, and returns the text.
template <typename Call> std::string sizedText(Call call) {
    int needed = call(nullptr, 0);
    EXPECT_GT(needed, 0) << "size query failed, error " << GetLastError();
    if (needed <= 0)
        return "<error " + std::to_string(GetLastError()) + ">";
    std::vector<WCHAR> buffer(static_cast<size_t>(needed), u'#');
    int written = call(buffer.data(), needed);
    EXPECT_EQ(written, needed);
    EXPECT_EQ(buffer[static_cast<size_t>(needed) - 1], 0);
    return crt::toUtf8(std::u16string(buffer.data()));
}

inline std::string info(LCID lcid, LCTYPE type) {
    return sizedText([&](LPWSTR b, int n) { return GetLocaleInfoW(lcid, type, b, n); });
}

inline std::string date(LCID lcid, DWORD flags, const SYSTEMTIME* d, const char16_t* picture) {
    return sizedText([&](LPWSTR b, int n) { return GetDateFormatW(lcid, flags, d, picture, b, n); });
}

inline std::string time(LCID lcid, DWORD flags, const SYSTEMTIME* t, const char16_t* picture) {
    return sizedText([&](LPWSTR b, int n) { return GetTimeFormatW(lcid, flags, t, picture, b, n); });
}

} // namespace locale_test
