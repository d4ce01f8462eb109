/*
 * Checks the RegKey wrapper for typed values, subkeys and closing, and the ClearType switch that
 * is read from the registry. Values are written through one RegKey and read through another, so
 * the reads go by way of the store. Failed reads are part of the contract: a missing or unsuitable
 * number gives the caller's default, and a string read returns an error code.
 */
#include "core/reg_key.h"

#include <gtest/gtest.h>

#include <string>

#include "core/clear_type.h"
#include "support/temp_device.h"

namespace {

class RegKeyTest : public support::DeviceTest {};

TEST_F(RegKeyTest, ReadsAndWritesTypedValues) {
    RegKey key;
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, u"Software\\RegKeyTest"), ERROR_SUCCESS);
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.writeDword(u"Number", 0x10002), ERROR_SUCCESS);
    // The size is in bytes: nine characters and the zero make 20.
    EXPECT_EQ(key.writeString(u"Text", u"Work,Home", 20), ERROR_SUCCESS);
    EXPECT_EQ(key.writeString(u"Long", u"123456789", 20), ERROR_SUCCESS);
    // Four bytes are just the two letters, without a terminating zero, which also makes the value
    // the size of a number.
    EXPECT_EQ(key.writeString(u"Four", u"AB", 4), ERROR_SUCCESS);

    RegKey again;
    ASSERT_EQ(again.open(HKEY_CURRENT_USER, u"Software\\RegKeyTest"), ERROR_SUCCESS);
    EXPECT_EQ(again.readDword(u"Number", 7), 0x10002u);
    EXPECT_EQ(again.readDword(u"Missing", 7), 7u);
    EXPECT_EQ(again.readDword(u"Long", 7), 7u); // too large for four bytes
    // The stored type is not checked: four bytes of text read as a number.
    EXPECT_EQ(again.readDword(u"Four", 7), static_cast<DWORD>(u'A') | (static_cast<DWORD>(u'B') << 16));

    EXPECT_EQ(again.readStringSize(u"Text"), 20);
    // A missing value gives -1, which differs from the 2 bytes of an empty string stored with its
    // zero.
    EXPECT_EQ(again.readStringSize(u"Missing"), -1);
    WCHAR buffer[16];
    // The filler shows that the zero after "AB" is written by readString, since none is stored.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(again.readString(u"Four", buffer, sizeof buffer), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(buffer), u"AB"); // zero-filled past the value
    // The value needs 20 bytes, so a buffer of 8 is refused.
    EXPECT_NE(again.readString(u"Text", buffer, 8), ERROR_SUCCESS);
}

TEST_F(RegKeyTest, OpenCloseAndSubkeys) {
    RegKey key;
    EXPECT_NE(key.open(HKEY_CURRENT_USER, u"Software\\NoSuchKey"), ERROR_SUCCESS);
    EXPECT_FALSE(key.isOpen());
    // A key that failed to open still answers reads with the default.
    EXPECT_EQ(key.readDword(u"X", 3), 3u);
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, u"Software\\AddIns\\Beam"), ERROR_SUCCESS);
    ASSERT_EQ(key.create(HKEY_CURRENT_USER, u"Software\\AddIns\\Archive"), ERROR_SUCCESS);
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, u"Software\\AddIns"), ERROR_SUCCESS);
    WCHAR name[32];
    std::u16string names;
    // Subkeys are numbered from 0, and the first failing index ends the list.
    for (DWORD i = 0; key.enumSubkey(i, name, 32) == ERROR_SUCCESS; ++i)
        names += std::u16string(name) + u";";
    // The order of the subkeys is not relied on, so only the total length and one name are
    // checked.
    EXPECT_EQ(names.size(), std::u16string(u"Beam;Archive;").size());
    EXPECT_NE(names.find(u"Beam;"), std::u16string::npos);
    EXPECT_NE(key.enumSubkey(0, name, 2), ERROR_SUCCESS); // a name longer than the buffer
    key.close();
    EXPECT_FALSE(key.isOpen());
    // Closing a closed key must do no harm.
    key.close();
}

TEST_F(RegKeyTest, ClearTypeCountsOnlyWhenExactlyOne) {
    EXPECT_FALSE(isClearTypeOn()); // no value on a fresh device
    RegKey shell;
    ASSERT_EQ(shell.create(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell"), ERROR_SUCCESS);
    // 2 and 0xFFFFFFFF are nonzero but still count as off, so the value is not a plain true or
    // false.
    struct {
        DWORD value;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        shell.writeDword(u"ClearType", c.value);
        EXPECT_EQ(isClearTypeOn(), c.on) << c.value;
    }
}

} // namespace
