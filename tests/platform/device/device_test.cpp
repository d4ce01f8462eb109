/*
 * Checks how a device directory is located, created, opened again and refused, together with the
 * locale a new device takes from the host. device::open() returns an error text or nothing, and on
 * success the device becomes the process-wide current one until device::close(). Tests therefore
 * close it before they change its files or open it again. Results are read both from the host's
 * file system and through the device's own registry and file calls. The last test lets several
 * child processes create one device at the same moment.
 */
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "device/device.h"
#include "device/host_locale.h"
#include "registry/registry_store.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_device.h"
#include "winbase.h"
#include "winreg.h"

namespace {

// Failures come back as marker texts, so a failed comparison shows whether the key or the string
// value was at fault.
std::u16string readString(HKEY root, const char16_t* path, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS)
        return u"<no key>";
    // Zero-filled, so the text is terminated even if the stored value carries no terminator. The
    // size passed in is the capacity in bytes, not characters.
    WCHAR text[64] = {};
    DWORD bytes = sizeof text;
    DWORD type = 0;
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return u"<no string>";
    return text;
}

// Every file below `dir` with its contents, to show that nothing was written.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    // Folders are recorded as well, so an added or removed empty folder also makes two snapshots
    // differ.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        files[entry.path().string()] = entry.is_regular_file() ? support::readFile(entry.path()) : "<dir>";
    return files;
}

// Sets an environment variable for a scope and puts the former state back afterwards, including
// the state of not being set. A null value unsets it. The name is kept as a pointer, so it must
// outlive the object; the tests pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied now, because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DeviceLocate, ExplicitThenEnvironmentThenDataHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        // The sources are taken away step by step: first the explicit path beats the variable,
        // then the variable beats the data home, and last the home folder is used.
        ScopedEnv device("DAYWARDEN_DEVICE", "/devices/env");
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(device::locate(std::filesystem::path("/devices/flag")), "/devices/flag");
        EXPECT_EQ(device::locate(), "/devices/env");
    }
    {
        ScopedEnv device("DAYWARDEN_DEVICE", nullptr);
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(device::locate(), "/data/daywarden/device");
    }
    // A variable set to an empty string counts as not set, so the search moves on.
    ScopedEnv device("DAYWARDEN_DEVICE", "");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(device::locate(), "/home/someone/.local/share/daywarden/device");
}

TEST(DeviceLocale, TakenFromTheFirstVariableSet) {
    struct Case {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    };
    // LC_ALL outranks LC_TIME, which outranks LANG, and empty ones are skipped. Encoding and
    // modifier are cut off, so en_GB.UTF-8@euro gives en_GB. C and POSIX settle the search at
    // en_US instead of falling through to the next variable, and text not shaped like a locale
    // gives en_US too.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en_US"},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "en_GB.UTF-8@euro", "de_DE.UTF-8", "en_GB"},
        {"fr_FR", "en_GB", "de_DE", "fr_FR"},
        {"", "", "sv_SE", "sv_SE"},
        {nullptr, "C.UTF-8", "de_DE", "en_US"},
        {"POSIX", nullptr, nullptr, "en_US"},
        {nullptr, nullptr, "pt-BR", "pt_BR"},
        {nullptr, nullptr, "../../etc", "en_US"},
    };
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all);
        ScopedEnv time("LC_TIME", c.time);
        ScopedEnv lang("LANG", c.lang);
        // The pointer difference is the row's index in the table, starting at 0.
        EXPECT_EQ(device::hostLocale(), c.expected) << "case " << (&c - cases);
    }
}

TEST(DeviceCreate, ANewDeviceHasThePlatformDefaults) {
    // LC_ALL has to be out of the way or it would hide LC_TIME. Both are set before the device is
    // made, because creation writes the locale into the registry.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv time("LC_TIME", "de_DE.UTF-8");
    support::TempDevice device;
    ASSERT_TRUE(device.isOpen());
    std::optional<device::Layout> layout = device::current();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->root(), device.path());
    for (const char* folder : {"Windows", "My Documents", "Program Files", "Temp"})
        EXPECT_TRUE(std::filesystem::is_directory(layout->fileSystem() / folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(layout->outbox()));
    // The device's own paths lead into its fs/ folder.
    DWORD attributes = GetFileAttributesW(u"\\my documents");
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Explorer\\Database", u"AppointmentsDatabase"),
              u"Appointments Database");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Explorer\\Database", u"TasksDatabase"), u"Tasks Database");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"System\\Locale", u"User"), u"de_DE");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"System\\Locale", u"System"), u"de_DE");
    EXPECT_NE(support::readFile(layout->formatFile()).find("daywarden-device 1"), std::string::npos);
    // Nothing is left over from building it.
    for (const auto& entry : std::filesystem::directory_iterator(device.path().parent_path()))
        EXPECT_EQ(entry.path().filename(), "device");
}

TEST(DeviceCreate, AnEmptyDirectoryBecomesADevice) {
    support::TempDir dir;
    std::filesystem::create_directory(dir.path() / "device");
    // An existing folder is accepted as long as it is empty; the refusal test below shows a folder
    // with a file in it being turned away.
    ASSERT_EQ(device::open(dir.path() / "device"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(device::current()->registry()));
    EXPECT_NE(GetFileAttributesW(u"\\Windows"), INVALID_FILE_ATTRIBUTES);
    device::close();
    EXPECT_FALSE(device::current());
    EXPECT_FALSE(registry::isAttached());
    // The closed device's files are out of reach.
    EXPECT_EQ(GetFileAttributesW(u"\\Windows"), INVALID_FILE_ATTRIBUTES);
}

TEST(DeviceOpen, KeepsWhatADeviceHoldsAndRestoresMissingFolders) {
    support::TempDir dir;
    const auto path = dir.path() / "device";
    ASSERT_EQ(device::open(path), std::nullopt);
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    DWORD view = 3;
    ASSERT_EQ(RegSetValueExW(key, u"View", 0, REG_DWORD, reinterpret_cast<BYTE*>(&view), sizeof view),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Closing and opening again makes the value come from the files on disk, not from a registry
    // still attached.
    device::close();
    std::filesystem::remove_all(path / "fs" / "Temp");

    ASSERT_EQ(device::open(path), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(path / "fs" / "Temp"));
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &key), ERROR_SUCCESS);
    DWORD bytes = sizeof view;
    // Cleared first, so that the 3 expected below can come from the registry alone.
    view = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"View", nullptr, nullptr, reinterpret_cast<BYTE*>(&view), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(view, 3u);
    RegCloseKey(key);
    device::close();
}

// Each directory is reported with its path and its fault, and not one byte in it changes.
TEST(DeviceOpen, RefusesDirectoriesThatAreNotReadableDevices) {
    support::TempDir dir;
    // Builds a sound device and closes it, so that the damage done next is the one fault open()
    // can find.
    auto make = [&](const char* name) {
        const auto path = dir.path() / name;
        EXPECT_EQ(device::open(path), std::nullopt);
        device::close();
        return path;
    };
    const auto notDatabase = make("not-database");
    std::ofstream(notDatabase / "registry.db", std::ios::binary | std::ios::trunc) << "this is not SQLite\n";
    const auto newer = make("newer");
    std::ofstream(newer / "device-format", std::ios::trunc) << "daywarden-device 7\n";
    const auto noRegistry = make("no-registry");
    std::filesystem::remove(noRegistry / "registry.db");
    const auto foreign = dir.path() / "foreign";
    // The note put in this folder matters: an empty folder would be turned into a device instead
    // of being refused.
    std::filesystem::create_directory(foreign);
    std::ofstream(foreign / "notes.txt") << "mine\n";
    const auto file = dir.path() / "file";
    std::ofstream(file) << "plain file\n";
    const auto locked = make("locked");
    ::chmod(locked.c_str(), 0);
    const bool root = ::geteuid() == 0; // permissions do not stop root

    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {notDatabase, "not an SQLite database"},
        {newer, "newer version"},
        {noRegistry, "missing"},
        {foreign, "not a device"},
        {file, "not a directory"},
    };
    // Root can open the folder in spite of its mode, so no error could be expected there.
    if (!root)
        cases.push_back({locked, "permission"});
    auto before = snapshot(dir.path());
    for (const Case& c : cases) {
        std::optional<std::string> error = device::open(c.path);
        // Stops the test here if there is no error, since the lines below read its text.
        ASSERT_TRUE(error) << c.path;
        EXPECT_NE(error->find(c.path.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        // A refused open must leave neither a current device nor an attached registry behind.
        EXPECT_FALSE(device::current());
        EXPECT_FALSE(registry::isAttached());
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(snapshot(dir.path()), before);
}

support::ChildRole opener("device-opener", [] {
    // Both processes wait for the same moment so that they create the device together.
    const char* start = std::getenv("DW_TEST_START");
    // Polls until the parent removes the gate file. Without the variable the wait is skipped.
    while (start && std::filesystem::exists(start))
        usleep(1000);
    std::optional<std::string> error = device::open(std::getenv("DAYWARDEN_DEVICE"));
    if (error) {
        // The parent shows this text when the exit code is not 0.
        fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    device::close();
    return 0;
});

TEST(DeviceCreate, ProcessesCreatingOneDeviceTogetherAllSucceed) {
    support::TempDir dir;
    // A clash depends on timing, so it is given five chances, each with a new device path.
    for (int round = 0; round < 5; ++round) {
        const auto path = dir.path() / ("device" + std::to_string(round));
        const auto gate = dir.path() / "gate";
        // The gate has to exist before the first child starts, or that child would go ahead alone.
        std::ofstream(gate) << "";
        std::vector<support::ChildProcess> children;
        for (int i = 0; i < 4; ++i)
            children.push_back(support::ChildProcess::role(
                "device-opener", {{"DAYWARDEN_DEVICE", path.string()}, {"DW_TEST_START", gate.string()}}));
        std::filesystem::remove(gate);
        for (auto& child : children) {
            support::RunResult result = child.wait();
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        // Names starting with a dot are counted as unfinished work folders; processes that lost
        // the race must have removed theirs.
        size_t leftovers = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            leftovers += entry.path().filename().string().starts_with(".");
        EXPECT_EQ(leftovers, 0u);
    }
}

} // namespace
