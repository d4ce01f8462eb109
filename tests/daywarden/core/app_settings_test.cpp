/*
 * Checks how AppSettings takes its values from the registry and writes them back, and how a stored
 * colour index becomes a colour. The fixture tests work on a device whose registry holds both the
 * locale and the program's key, so a test sets the locale before load, which derives the week
 * start from it when no flags are stored. Stored values are written through a RegKey, loaded, and
 * compared field by field. The round trip is checked twice, by a second object here and by a child
 * process that opens the same device.
 */
#include "core/app_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/background_colours.h"
#include "core/reg_key.h"
#include "device/device.h"
#include "registry/registry_store.h"
#include "support/temp_device.h"

namespace {

// Stores the locale name with its terminating zero, so "en_US" takes 12 bytes. A failed ASSERT
// leaves only this helper; the calling test goes on.
void setUserLocale(const std::u16string& id) {
    RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, u"System\\Locale"), ERROR_SUCCESS);
    ASSERT_EQ(key.writeString(u"User", id.c_str(), static_cast<DWORD>((id.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
}

// Creates the key if needed and hands it to the caller. EXPECT is used because ASSERT cannot stand
// in a function that returns a value.
RegKey settingsKey() {
    RegKey key;
    EXPECT_EQ(key.create(HKEY_CURRENT_USER, u"Software\\Daywarden"), ERROR_SUCCESS);
    return key;
}

// A second run of the program on the same device: loads the settings and prints them.
support::ChildRole loader("settings-loader", [] {
    const char* dir = std::getenv("DAYWARDEN_DEVICE");
    // device::open gives a true value on failure. Exit code 2 then tells the parent that the
    // device was not reached, before any settings are printed.
    if (dir == nullptr || device::open(dir))
        return 2;
    AppSettings settings;
    settings.load();
    std::printf("%x %u %u %u %u %x\n", settings.Flags, settings.View, settings.FontSize, settings.TSort,
                settings.BkColour, settings.TaskOptions);
    // The filters are narrowed character by character, which is enough for the ASCII text used
    // here. TFilter is printed as a length so that an empty one still shows.
    std::printf("%s|%s|%zu\n", std::string(settings.AFilter.begin(), settings.AFilter.end()).c_str(),
                std::string(settings.Peopledex.begin(), settings.Peopledex.end()).c_str(),
                settings.TFilter.size());
    device::close();
    return 0;
});

class AppSettingsTest : public support::DeviceTest {};

TEST_F(AppSettingsTest, FirstStartTakesTheWeekStartFromTheUserLocale) {
    struct {
        const char16_t* locale;
        // The two values differ only in bit 0x100, which is set for the Monday locales and clear
        // for en_US.
        DWORD flags;
    } cases[] = {{u"en_US", 0x2D}, {u"de_DE", 0x12D}, {u"en_GB", 0x12D}};
    for (const auto& c : cases) {
        // Each round must be a first start, with no values left from the round before.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Daywarden");
        setUserLocale(c.locale);
        AppSettings settings;
        settings.load();
        EXPECT_EQ(settings.Flags, c.flags) << std::string(c.locale, c.locale + 5);
        EXPECT_EQ(settings.TaskOptions, 7u);
        EXPECT_EQ(settings.View, 2u);
        EXPECT_EQ(settings.FontSize, 1);
        EXPECT_EQ(settings.TSort, 1);
        EXPECT_EQ(settings.BkColour, 0);
        EXPECT_TRUE(settings.AFilter.empty());
    }
}

TEST_F(AppSettingsTest, StoredValuesWinAndAreCutToTheirFields) {
    setUserLocale(u"de_DE");
    {
        RegKey key = settingsKey();
        key.writeDword(u"Flags", 0x2D); // a Sunday week chosen on a Monday locale stays
        // FontSize keeps the low 16 bits: 0x10002 becomes 2.
        key.writeDword(u"FontSize", 0x10002);
        key.writeDword(u"TaskOptions", 0);
        // Two bytes are just the terminating zero: a value that exists but is empty, so it must
        // replace "before" below.
        key.writeString(u"AFilter", u"", 2);
        // Twenty bytes cover "Work", the inner zero, "Junk" and the closing zero, ten characters
        // in all.
        key.writeString(u"TFilter", u"Work\0Junk", 20); // cut at the first zero
    }
    AppSettings settings;
    // Seeded before load to tell a stored empty value, which overwrites, from a missing one, which
    // does not.
    settings.setAFilter(u"before");
    settings.setPeopledex(u"\\Windows\\kept.exe");
    settings.load();
    EXPECT_EQ(settings.Flags, 0x2Du);
    EXPECT_EQ(settings.FontSize, 2);
    EXPECT_EQ(settings.TaskOptions, 0u);
    EXPECT_EQ(settings.AFilter, u"");
    EXPECT_EQ(settings.TFilter, u"Work");
    EXPECT_EQ(settings.Peopledex, u"\\Windows\\kept.exe"); // missing: left as it was
}

TEST_F(AppSettingsTest, AnUncreatableKeyLeavesEverythingAlone) {
    // With no registry attached the key cannot be created, so load must leave the constructor's
    // values: TaskOptions stays 0 instead of the 7 of a first start.
    registry::detach();
    AppSettings settings;
    settings.load();
    EXPECT_EQ(settings.TaskOptions, 0u);
    EXPECT_EQ(settings.Flags, 0x2Du);
    settings.save(); // ignored, without harm
    // Attaches the device's store again; IfMissing::Fail refuses to make a new one if the file is
    // gone.
    ASSERT_EQ(registry::attach(device.path() / "registry.db", registry::IfMissing::Fail), std::nullopt);
}

TEST_F(AppSettingsTest, SavedSettingsAreLoadedByTheNextRun) {
    setUserLocale(u"en_US");
    AppSettings settings;
    settings.load();
    settings.Flags = 0xFFFFF7FF; // every bit survives, known or not
    settings.View = 3;
    settings.FontSize = 2;
    settings.TSort = 3;
    settings.BkColour = 10;
    settings.TaskOptions = AppSettings::InProgress | AppSettings::NoDueDate;
    settings.setAFilter(u"Business,Holiday");
    // A null filter is saved as an empty string, which the two-byte size below confirms.
    settings.setTFilter(nullptr);
    settings.setPeopledex(u"\\Program Files\\Peopledex.exe");
    settings.save();

    AppSettings second;
    second.load();
    EXPECT_EQ(second.Flags, settings.Flags);
    EXPECT_EQ(second.View, 3u);
    EXPECT_EQ(second.FontSize, 2);
    EXPECT_EQ(second.TSort, 3);
    EXPECT_EQ(second.BkColour, 10);
    EXPECT_EQ(second.TaskOptions, 6u);
    EXPECT_EQ(second.AFilter, u"Business,Holiday");
    EXPECT_EQ(second.TFilter, u"");
    EXPECT_EQ(second.Peopledex, u"\\Program Files\\Peopledex.exe");
    RegKey key = settingsKey();
    // "Business,Holiday" has 16 characters; with the zero that is 17 * 2 = 34 bytes.
    EXPECT_EQ(key.readStringSize(u"AFilter"), 34); // the terminating zero is stored
    EXPECT_EQ(key.readStringSize(u"TFilter"), 2);

    // The child shares no memory with this process, so it can see only what save put on the
    // device.
    auto child = support::ChildProcess::role("settings-loader", device.environment());
    support::RunResult result = child.wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "fffff7ff 3 2 3 10 6\nBusiness,Holiday|\\Program Files\\Peopledex.exe|0\n");
}

TEST(BackgroundColours, AutomaticAndTableEntries) {
    // The window colour stands for the automatic choice: index 0 and the index past the last
    // entry, 11, both return it.
    constexpr COLORREF window = RGB(1, 2, 3);
    EXPECT_EQ(backgroundColourFor(0, window), window);
    EXPECT_EQ(backgroundColourFor(5, window), RGB(255, 208, 208));
    // A COLORREF holds blue in its high byte, so this is red 0xD6, green 0xD6 and blue 0xFF.
    EXPECT_EQ(backgroundColourFor(1, window), 0x00FFD6D6u);
    EXPECT_EQ(backgroundColourFor(10, window), 0x00FFAFD2u);
    EXPECT_EQ(backgroundColourFor(11, window), window);
    // The raw entry 0 differs from what the lookup returns for index 0, so code reading the table
    // directly has to treat it apart.
    EXPECT_EQ(BackgroundColours[0], 0xFF000000u);
}

} // namespace
