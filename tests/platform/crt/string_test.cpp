/*
 * Checks the wide string functions, the number conversions and the UTF-8 conversions against fixed
 * inputs. Strings are mostly compared whole, while searches are checked by the position they
 * return. Conversions that report through errno have it cleared beforehand, as a successful call
 * does not reset it. Functions that write into their argument get a local array, since a literal
 * may not be modified.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "crt/utf.h"
#include "wcrt.h"

namespace {

TEST(WideString, WcstokSplitsOnRunsOfDelimitersAndKeepsItsPlacePerThread) {
    WCHAR text[] = u",,alpha, beta,,gamma,";
    std::u16string tokens;
    for (WCHAR* t = wcstok(text, u", "); t != nullptr; t = wcstok(nullptr, u", "))
        tokens += std::u16string(t) + u"|";
    EXPECT_EQ(crt::toUtf8(tokens), "alpha|beta|gamma|");
    // Once the tokens have run out, a further call with null still gives null instead of starting
    // again.
    EXPECT_EQ(wcstok(nullptr, u","), nullptr);

    WCHAR mine[] = u"a b c";
    // This leaves the saved place just before "b". If the place were shared, the two calls in the
    // other thread would move it into their own text and the last check would not find "b".
    ASSERT_EQ(std::u16string(wcstok(mine, u" ")), u"a");
    std::thread other([] {
        WCHAR theirs[] = u"x y";
        wcstok(theirs, u" ");
        wcstok(nullptr, u" ");
    });
    other.join();
    EXPECT_EQ(std::u16string(wcstok(nullptr, u" ")), u"b");
}

TEST(WideString, SearchFindsFirstAndLast) {
    const WCHAR* s = u"one two one";
    EXPECT_EQ(wcsstr(s, u"one"), s);
    // Starting one character later skips the match at 0, so the second "one" at index 8 is found.
    EXPECT_EQ(wcsstr(s + 1, u"one"), s + 8);
    EXPECT_EQ(wcsstr(s, u"three"), nullptr);
    EXPECT_EQ(wcschr(s, u'o'), s);
    EXPECT_EQ(wcsrchr(s, u'o'), s + 8);
    // The terminator counts as part of the string, so searching for it gives index 11, the length.
    EXPECT_EQ(wcschr(s, u'\0'), s + 11);
    EXPECT_EQ(wcsspn(u"  x", u" "), 2u);
    EXPECT_EQ(wcscspn(u"ab,c", u",;"), 2u);
}

TEST(WideString, CaseInsensitiveCoversLatin1) {
    EXPECT_EQ(_wcsicmp(u"\u00c9t\u00c9", u"\u00e9T\u00e9"), 0);
    // Folding case puts apple before Banana; compared by code unit, 'B' (0x42) comes before 'a'
    // (0x61).
    EXPECT_LT(_wcsicmp(u"apple", u"Banana"), 0);
    EXPECT_LT(wcscmp(u"Banana", u"apple"), 0);
    EXPECT_EQ(_wcsnicmp(u"HELLO there", u"hello world", 5), 0);
    // These two codes lie 0x20 apart just like the Latin-1 letter pairs, so folding by range alone
    // would wrongly match them.
    EXPECT_NE(_wcsicmp(u"\u00d7", u"\u00f7"), 0); // multiplication and division signs are not a pair
    WCHAR text[] = u"Stra\u00dfe \u00c0";
    // The sharp s has no single Latin-1 capital and stays as it is.
    EXPECT_EQ(std::u16string(_wcsupr(text)), u"STRA\u00dfE \u00c0");
    EXPECT_EQ(std::u16string(_wcslwr(text)), u"stra\u00dfe \u00e0");
}

TEST(WideString, CopyAndConcatenateRespectCounts) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A source shorter than the count is padded with zeros up to it: indexes 2 and 3 here, while 4
    // is left alone.
    wcsncpy(buffer, u"ab", 4);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(buffer[4], u'#');
    // The count limits the characters taken, and the terminator comes on top: "cd" goes to 2 and
    // 3, the zero to 4.
    wcsncat(buffer, u"cdef", 2);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    WCHAR* copy = _wcsdup(buffer);
    EXPECT_EQ(std::u16string(copy), u"abcd");
    std::free(copy);
    EXPECT_EQ(wcsnlen(u"abc", 2), 2u);
}

TEST(WideNumber, ParsesAsTheDevicesThirtyTwoBitLong) {
    struct Case {
        const WCHAR* text;
        int base;
        long value;
        size_t consumed;
        bool overflow;
    };
    // Base 0 takes the base from the prefix. A lone "0x" yields just its zero, so one character is
    // consumed; "zz" in base 36 is 35 * 36 + 35 = 1295. An overflowing number is clamped, yet its
    // digits are consumed to the end.
    const Case cases[] = {
        {u"  -123xyz", 10, -123, 6, false},
        {u"+0x1F", 0, 31, 5, false},
        {u"017", 0, 15, 3, false},
        {u"0x", 16, 0, 1, false},
        {u"zz", 36, 1295, 2, false},
        {u"abc", 10, 0, 0, false},
        {u"2147483647", 10, 2147483647L, 10, false},
        {u"2147483648", 10, 2147483647L, 10, true},
        {u"-2147483648", 10, -2147483647L - 1, 11, false},
        {u"-99999999999999999999", 10, -2147483647L - 1, 21, true},
    };
    for (const Case& c : cases) {
        WCHAR* end = nullptr;
        errno = 0;
        long value = wcstol(c.text, &end, c.base);
        EXPECT_EQ(value, c.value) << crt::toUtf8(c.text);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << crt::toUtf8(c.text);
        EXPECT_EQ(errno == ERANGE, c.overflow) << crt::toUtf8(c.text);
    }
    EXPECT_EQ(wcstoul(u"4294967295", nullptr, 10), 4294967295UL);
    // The minus sign negates within 32 bits, so -1 becomes 4294967295 even where the host's long
    // is wider.
    EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 4294967295UL);
    errno = 0;
    EXPECT_EQ(wcstoul(u"4294967296", nullptr, 10), 4294967295UL);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_wtoi(u" 42 "), 42);
}

TEST(WideNumber, ItowShowsASignOnlyInBaseTen) {
    // Base 2 can need 32 digits and a terminator, which 40 elements hold.
    WCHAR buffer[40];
    EXPECT_EQ(std::u16string(_itow(-255, buffer, 10)), u"-255");
    EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_itow(5, buffer, 2)), u"101");
    EXPECT_EQ(std::u16string(_itow(0, buffer, 10)), u"0");
}

TEST(Utf, RoundTripsAndReplacesInvalidSequences) {
    std::u16string text = u"A\u00e9\u20ac\U0001F600";
    EXPECT_EQ(crt::toUtf8(text), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(crt::fromUtf8(crt::toUtf8(text)), text);
    // The split literals keep the b out of the hex escape, which would otherwise read it as
    // another digit. The number of replacement characters matters too: the overlong pair gives
    // two, the encoded surrogate one for its three bytes.
    const std::pair<std::string, std::u16string> invalid[] = {
        {"a\xff"
         "b",
         u"a\ufffd"
         "b"},                           // a byte that never starts a sequence
        {"\xc3", u"\ufffd"},             // truncated at the end
        {"\xe2\x82x", u"\ufffdx"},       // truncated before an ASCII byte
        {"\xc0\xaf", u"\ufffd\ufffd"},   // overlong
        {"\xed\xa0\x80", u"\ufffd"},     // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd"}, // beyond U+10FFFF
    };
    for (const auto& [bytes, expected] : invalid)
        EXPECT_EQ(crt::fromUtf8(bytes), expected) << bytes.size() << " bytes";
    // A high surrogate with no low one after it cannot be encoded, so it becomes U+FFFD and the x
    // after it is kept.
    EXPECT_EQ(crt::toUtf8(std::u16string(1, u'\xd800') + u"x"), "\xef\xbf\xbdx");
}

} // namespace
