/*
 * Checks the length-prefixed strings behind BSTR: what the allocators store, what the length calls
 * report, and how null and in-place reallocation behave. Each test allocates, inspects and frees
 * its own strings. Sizes come in two units, characters and bytes, and the prefix holds bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "oleauto.h"

namespace {

// Copies out the four bytes just before the first character, so the argument must not be null.
// "Meeting" has 7 characters and gives 14.
std::uint32_t prefixOf(BSTR text) {
    std::uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
    return prefix;
}

TEST(Bstr, LengthPrefixAndTerminator) {
    BSTR text = SysAllocString(u"Meeting");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_EQ(SysStringByteLen(text), 14u);
    EXPECT_EQ(prefixOf(text), 14u);
    EXPECT_EQ(text[7], 0);
    EXPECT_EQ(std::u16string(text), u"Meeting");
    SysFreeString(text);

    // Embedded zeros count; a null source gives zeroed characters.
    BSTR embedded = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    EXPECT_EQ(embedded[2], u'b');
    SysFreeString(embedded);
    BSTR blank = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 4u);
    EXPECT_EQ(std::u16string(blank, 5), std::u16string(5, u'\0'));
    SysFreeString(blank);

    // Three bytes hold only one whole character, since 3 / 2 is 1. The comparison covers two zero
    // bytes after the data.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    EXPECT_EQ(std::memcmp(odd, "abc\0\0", 5), 0);
    SysFreeString(odd);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Bstr, ReallocateFromItsOwnText) {
    BSTR text = SysAllocString(u"Weekly review");
    // The source lies inside the string being replaced, past the seven characters of "Weekly ", so
    // it must be copied before the old block goes.
    ASSERT_TRUE(SysReAllocString(&text, text + 7));
    EXPECT_EQ(std::u16string(text), u"review");
    EXPECT_EQ(SysStringLen(text), 6u);
    ASSERT_TRUE(SysReAllocString(&text, nullptr));
    EXPECT_EQ(text, nullptr);
}

} // namespace
