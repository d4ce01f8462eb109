/*
 * Checks the registry functions from the caller's side: creating, opening, listing and deleting
 * keys, and storing and reading values of several types. Names match without regard to case, and
 * the tests keep changing the spelling to show it. Value sizes are counted in bytes and include a
 * string's terminating zero, while the lengths of listed names are counted in characters. Buffer
 * sizes are both input and output, so they are set again before a call that fills a buffer. The
 * last tests cover how long a handle stays usable after its key is deleted or the registry is
 * detached.
 */
#include <cstring>

#include "kernel/clock.h"
#include "registry_test_fixture.h"
#include "winbase.h"

namespace {

TEST_F(RegistryTest, CreateMakesIntermediateKeysAndReportsDisposition) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden\\Deep", 0, nullptr, 0, 0, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);

    HKEY middle = nullptr;
    // The middle key was never asked for by itself, so opening it shows that the create call made
    // the whole path.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &middle), ERROR_SUCCESS);
    RegCloseKey(middle);

    // Other case and one trailing backslash still name the same key, so it is opened and not
    // created again.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\daywarden\\deep\\", 0, nullptr, 0, 0, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
}

TEST_F(RegistryTest, OpenFindsKeysWhateverTheirCase) {
    // The name begins with Ä and is looked up below with ä, so case folding has to reach beyond
    // ASCII.
    RegCloseKey(create(HKEY_LOCAL_MACHINE, u"Explorer\\\u00C4rger"));
    struct Case {
        HKEY root;
        const char16_t* path;
        LONG expected;
    };
    // Besides missing keys, the table covers malformed paths: a leading or a doubled backslash is
    // an invalid parameter, not a missing key.
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, u"explorer\\\u00E4RGER", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, u"EXPLORER", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, u"Explorer\\Missing", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, u"Explorer", ERROR_FILE_NOT_FOUND}, // the roots are separate trees
        {HKEY_LOCAL_MACHINE, u"\\Explorer", ERROR_INVALID_PARAMETER},
        {HKEY_LOCAL_MACHINE, u"Explorer\\\\\u00C4rger", ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HKEY>(0x1234), u"Explorer", ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(c.root, c.path, 0, 0, &key), c.expected) << "case " << (&c - cases);
        // A failed open must leave the handle null.
        EXPECT_EQ(key != nullptr, c.expected == ERROR_SUCCESS) << "case " << (&c - cases);
        if (key)
            RegCloseKey(key);
    }
    // The key exists; the call is refused because there is nowhere to put the handle.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Explorer", 0, 0, nullptr), ERROR_INVALID_PARAMETER);
    // Windows allows 255 characters in a key name, so 256 is the shortest length that is too long.
    std::u16string tooLong(256, u'k');
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, tooLong.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, QueryReportsSizesTypesAndShortBuffers) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Daywarden");
    ASSERT_EQ(setString(key, u"AFilter", u"Business"), ERROR_SUCCESS);
    // Nine UTF-16 units of two bytes each make 18.
    const DWORD stored = 18; // eight characters and the terminating zero

    DWORD type = 0;
    DWORD bytes = 0;
    // With no data buffer the call succeeds and reports the type and size, which lets a caller
    // allocate the right amount first.
    EXPECT_EQ(RegQueryValueExW(key, u"afilter", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, stored);

    WCHAR text[16];
    // Filled with non-zero bytes, so the later comparison with "Business" holds only if the
    // terminating zero was copied too.
    std::memset(text, 0x7F, sizeof text);
    bytes = stored - 1;
    type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"AFilter", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes),
              ERROR_MORE_DATA);
    // After the failure the size is the full 18 bytes and the type is set, so the caller can retry
    // with a larger buffer.
    EXPECT_EQ(bytes, stored);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExW(key, u"AFILTER", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(bytes, stored);
    EXPECT_EQ(std::u16string(text), u"Business");

    EXPECT_EQ(RegQueryValueExW(key, u"TFilter", nullptr, &type, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
    // A buffer without a size is refused, since its capacity is unknown.
    EXPECT_EQ(RegQueryValueExW(key, u"AFilter", nullptr, &type, reinterpret_cast<BYTE*>(text), nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesRoundTripByteForByte) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Daywarden");
    // The literal adds its own final zero, which is the closing empty string: nine units, 18
    // bytes.
    const char16_t multi[] = u"one\0two\0"; // two strings and the closing empty one
    const BYTE binary[] = {0, 1, 2, 0xFF};
    const char16_t unterminated[] = {u'a', u'b'};
    DWORD dword = 0xDEADBEEF;
    struct Case {
        const char16_t* name;
        DWORD type;
        const void* data;
        DWORD bytes;
    };
    const Case cases[] = {
        {u"Multi", REG_MULTI_SZ, multi, sizeof multi},
        {u"Binary", REG_BINARY, binary, sizeof binary},
        {u"Empty", REG_BINARY, nullptr, 0},
        {u"Raw", REG_SZ, unterminated, sizeof unterminated}, // stored and returned as given
        {u"Flags", REG_DWORD, &dword, sizeof dword},
        {nullptr, REG_SZ, u"default", 16}, // the key's unnamed value
    };
    // Every value is written before the first is read, so one that overwrote another would show
    // up.
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.bytes),
                  ERROR_SUCCESS)
            << "case " << (&c - cases);
    for (const Case& c : cases) {
        BYTE buffer[64];
        DWORD bytes = sizeof buffer;
        DWORD type = 0;
        // The unnamed value was set with a null name and is read back with an empty one; both mean
        // the same value.
        ASSERT_EQ(RegQueryValueExW(key, c.name ? c.name : u"", nullptr, &type, buffer, &bytes), ERROR_SUCCESS)
            << "case " << (&c - cases);
        EXPECT_EQ(type, c.type) << "case " << (&c - cases);
        ASSERT_EQ(bytes, c.bytes) << "case " << (&c - cases);
        // The empty value has a null data pointer, so the size is tested first and memcmp is not
        // called for it.
        EXPECT_TRUE(c.bytes == 0 || std::memcmp(buffer, c.data, c.bytes) == 0) << "case " << (&c - cases);
    }

    // Setting a value again replaces its type and data.
    ASSERT_EQ(setDword(key, u"MULTI", 7), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD value = 0;
    DWORD bytes = sizeof value;
    // MULTI and Multi name one value, so the 18-byte string list has become a four-byte number.
    ASSERT_EQ(RegQueryValueExW(key, u"Multi", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SetRefusesMalformedData) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software");
    // Two bytes, while a REG_DWORD needs four.
    WORD small = 1;
    EXPECT_EQ(
        RegSetValueExW(key, u"Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&small), sizeof small),
        ERROR_INVALID_PARAMETER);
    // A null pointer is refused with a length of 4; with length 0 it is a valid empty value, as in
    // the round-trip test.
    EXPECT_EQ(RegSetValueExW(key, u"Nothing", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    DWORD bytes = 0;
    // The refused call must not leave a value behind.
    EXPECT_EQ(RegQueryValueExW(key, u"Short", nullptr, nullptr, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationListsNamesInOrderAndReportsShortBuffers) {
    // The clock is frozen so that the last write time read from a key below is known in advance.
    kernel::clock::freeze(SYSTEMTIME{2031, 5, 0, 17, 9, 30, 0, 0});
    HKEY key = create(HKEY_LOCAL_MACHINE, u"Extensions");
    for (const char16_t* name : {u"beta", u"Alpha", u"Gamma"})
        RegCloseKey(create(key, name));
    ASSERT_EQ(setDword(key, u"Zed", 1), ERROR_SUCCESS);
    ASSERT_EQ(setString(key, u"abc", u"xyz"), ERROR_SUCCESS);

    std::vector<std::u16string> names;
    WCHAR name[16];
    // The loop has no upper bound of its own and ends when the index passes the last key. Plain
    // code-unit order would put beta after Gamma, so the expected list also shows that case is
    // ignored in sorting.
    for (DWORD i = 0;; ++i) {
        // Capacity on the way in, length without the zero on the way out, so it is reset for every
        // call.
        DWORD chars = 16;
        LONG rc = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        EXPECT_EQ(chars, std::u16string(name).size());
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"Gamma"}));

    DWORD chars = 5; // "Alpha" needs six with its zero
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    chars = 6;
    FILETIME written{};
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, &written), ERROR_SUCCESS);
    SYSTEMTIME when{};
    ASSERT_TRUE(FileTimeToSystemTime(&written, &when));
    EXPECT_EQ(when.wYear, 2031); // the frozen device clock

    chars = 16;
    DWORD type = 0;
    DWORD bytes = 0;
    // abc comes before Zed although it was added later and capital letters have lower codes. Its
    // data "xyz" takes four units, hence the 8 bytes.
    ASSERT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"abc");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, 8u);
    BYTE data[4];
    bytes = sizeof data;
    chars = 16;
    // The name fits but the data does not; the size still reports the 8 bytes needed.
    EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, data, &bytes), ERROR_MORE_DATA);
    EXPECT_EQ(bytes, 8u);
    // Three characters leave no room for the zero after "Zed", so a short name buffer also gives
    // ERROR_MORE_DATA.
    chars = 3;
    EXPECT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, &type, nullptr, nullptr), ERROR_MORE_DATA);
    chars = 16;
    ASSERT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Zed");
    chars = 16;
    EXPECT_EQ(RegEnumValueW(key, 2, name, &chars, nullptr, &type, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    // The clock is shared by the whole process, so it has to run again before other tests use it.
    kernel::clock::follow();
}

TEST_F(RegistryTest, DeletingValues) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software");
    ASSERT_EQ(setDword(key, u"View", 2), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, u"VIEW"), ERROR_SUCCESS);
    DWORD bytes = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"View", nullptr, nullptr, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
    // Deleting is not idempotent: the second call reports that the value is gone.
    EXPECT_EQ(RegDeleteValueW(key, u"View"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeysAndInvalidatesTheirHandles) {
    HKEY top = create(HKEY_CURRENT_USER, u"Software\\Daywarden");
    HKEY child = create(top, u"Child\\Grandchild");
    ASSERT_EQ(setDword(child, u"Flags", 1), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\daywarden"), ERROR_SUCCESS);
    HKEY probe = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden\\Child", 0, 0, &probe),
              ERROR_FILE_NOT_FOUND);
    // The parent of the deleted key stays.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, 0, &probe), ERROR_SUCCESS);
    RegCloseKey(probe);

    // A key made again at the same path is a different key: old handles stay dead.
    RegCloseKey(create(HKEY_CURRENT_USER, u"Software\\Daywarden\\Child\\Grandchild"));
    DWORD bytes = 0;
    // The handle belongs to the deleted key and not to its path, so it does not reach the new key
    // of the same name. Reading, writing and creating below it all fail alike.
    EXPECT_EQ(RegQueryValueExW(child, u"Flags", nullptr, nullptr, nullptr, &bytes), ERROR_KEY_DELETED);
    EXPECT_EQ(setDword(top, u"Flags", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(top, u"New", 0, nullptr, 0, 0, nullptr, &probe, nullptr), ERROR_KEY_DELETED);
    // Handles of deleted keys still have to be closed, and that works exactly once.
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(top), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(top), ERROR_INVALID_HANDLE);

    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Missing"), ERROR_FILE_NOT_FOUND);
    // Without a subkey name the call would mean the root itself, which is refused.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_ACCESS_DENIED);
    // Closing a predefined root succeeds, and the root needs no opening before use.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesSurviveReattaching) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Daywarden");
    ASSERT_EQ(setDword(key, u"View", 3), ERROR_SUCCESS);
    registry::detach();
    // While nothing is attached, even closing a handle fails, and with a different error than
    // after attaching again.
    EXPECT_EQ(RegCloseKey(key), ERROR_CANTOPEN);
    // An empty result means success. With IfMissing::Fail the existing file is required, so the
    // value read below must have come from disk.
    ASSERT_EQ(registry::attach(dir.path() / "registry.db", registry::IfMissing::Fail), std::nullopt);
    // Handles do not outlive the attachment they came from.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &key), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD bytes = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, u"View", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    RegCloseKey(key);
}

} // namespace
