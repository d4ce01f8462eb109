/*
 * Runs the wide printf family over a table of formats and then probes its limits. The table test
 * formats through wsprintfW into a local buffer and compares both text and returned length. The
 * other tests fill their buffers with '#' first, so that an element the call should leave alone
 * can be recognised afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "crt/utf.h"
#include "wcrt.h"

namespace {

std::string show(const WCHAR* s) {
    return crt::toUtf8(s);
}

TEST(Format, ConversionsWidthsAndFlags) {
    auto run = [](const WCHAR* format, auto... args) {
        WCHAR buffer[1024];
        int n = wsprintfW(buffer, format, args...);
        return std::pair<int, std::u16string>(n, buffer);
    };
    // Precision is applied before width: %6.3d turns -7 into -007 and then pads it to six with two
    // blanks. A negative * width means left-justified, so -4 puts the blanks after ab.
    const std::pair<std::u16string, std::pair<int, std::u16string>> cases[] = {
        {u"42", run(u"%d", 42)},
        {u"-42", run(u"%d", -42)},
        {u"-2147483648", run(u"%i", INT32_MIN)},
        {u"4294967295", run(u"%u", -1)},
        {u"ff FF", run(u"%x %X", 255, 255)},
        {u"0x1f", run(u"%#x", 31)},
        {u"0", run(u"%#x", 0)},
        {u"   7|7   |", run(u"%4d|%-4d|", 7, 7)},
        {u"-0007", run(u"%05d", -7)},
        {u"  -007", run(u"%6.3d", -7)},
        {u"+5| 5", run(u"%+d|% d", 5, 5)},
        {u"  ab", run(u"%*s", 4, u"ab")},
        {u"ab  |", run(u"%*s|", -4, u"ab")},
        {u"abc", run(u"%.3s", u"abcdef")},
        {u"wide narrow", run(u"%s %S", u"wide", "narrow")},
        {u"wide narrow", run(u"%ls %hs", u"wide", "narrow")},
        {u"x y", run(u"%c %C", u'x', 'y')},
        {u"100%", run(u"%d%%", 100)},
        {u"-1", run(u"%ld", static_cast<LONG>(-1))},
        {u"65535", run(u"%hu", 0xFFFFFFFFu)},
        {u"(null)", run(u"%s", static_cast<const WCHAR*>(nullptr))},
        {u"caf\u00e9", run(u"%S", "caf\xc3\xa9")},
    };
    int row = 0;
    for (const auto& [expected, result] : cases) {
        EXPECT_EQ(show(result.second.c_str()), crt::toUtf8(expected)) << "row " << row;
        // The length counts UTF-16 units without the terminator, so the accented word counts four
        // although its UTF-8 form has five bytes.
        EXPECT_EQ(result.first, static_cast<int>(expected.size())) << "row " << row;
        ++row;
    }
}

TEST(Format, WsprintfStopsAtTheDeviceBufferSize) {
    std::u16string longText(2000, u'a');
    std::u16string buffer(2000, u'#');
    int n = wsprintfW(buffer.data(), u"%s", longText.c_str());
    // 1023 characters and the terminator fill 1024 elements, the last of them index 1023.
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buffer[1023], 0);
    EXPECT_EQ(buffer[1024], u'#');
}

TEST(Format, CountedFormsNeverOverrunAndAlwaysTerminate) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The count includes the terminator: with 4, three digits and a zero fit, and the cut is
    // reported as -1.
    EXPECT_EQ(_snwprintf(buffer, 4, u"%d", 123456), -1);
    EXPECT_EQ(show(buffer), "123");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(_snwprintf(buffer, 4, u"%d", 123), 3);
    EXPECT_EQ(show(buffer), "123");
    EXPECT_EQ(_snwprintf(buffer, 0, u"x"), -1);
    // A count of zero leaves no room even for a terminator, so the '1' of the previous call
    // survives.
    EXPECT_EQ(buffer[0], u'1');
}

} // namespace
