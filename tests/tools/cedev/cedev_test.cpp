// cedev run as a separate process on a temporary device.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "device/device.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "winreg.h"

namespace {

// DW_BINARY_DIR names the build directory. Without it the path is relative, so the test has to be
// started from that directory.
std::string cedevPath() {
    const char* binary = std::getenv("DW_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/tools/cedev";
}

// args is taken by value because the program's path is put in front of it; callers pass just the
// arguments.
support::RunResult cedev(const support::Environment& env, std::vector<std::string> args) {
    args.insert(args.begin(), cedevPath());
    return support::run(args, env);
}

// Runs cedev on the device that the test process itself has open, so a test can write with one and
// read with the other.
class CedevTest : public support::DeviceTest {
protected:
    // The environment tells the child process which device to use, so the tests need no --device.
    support::RunResult run(std::vector<std::string> args) {
        return cedev(device.environment(), std::move(args));
    }
};

// Writes through the command line and reads through the registry API, checking type, value and
// size.
TEST_F(CedevTest, ValuesSetByCedevAreReadByThisProcess) {
    ASSERT_EQ(run({"reg", "set", "HKCU\\Software\\Daywarden", "View", "dword", "3"}).exitCode, 0);
    // The long name of the root key leads to the same key as HKCU.
    ASSERT_EQ(run({"reg", "set", "HKEY_CURRENT_USER\\Software\\Daywarden", "AFilter", "string", "Büro,Home"})
                  .exitCode,
              0);
    // A dword may be given in hexadecimal: 0xA is read back as 10.
    ASSERT_EQ(run({"reg", "set", "HKCU\\Software\\Daywarden", "BkColour", "dword", "0xA"}).exitCode, 0);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &key), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD type = 0;
    // Holds the buffer's size on the way in and the value's size on the way out, so it has to be
    // set again before the next query.
    DWORD bytes = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, u"View", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 3u);
    bytes = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, u"BkColour", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
    WCHAR text[32] = {};
    bytes = sizeof text;
    EXPECT_EQ(RegQueryValueExW(key, u"AFilter", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The argument reaches cedev as UTF-8 and is stored as UTF-16, where the ü is a single unit.
    EXPECT_EQ(std::u16string(text), u"B\u00FCro,Home");
    EXPECT_EQ(bytes, 20u); // nine characters and the terminating zero
    RegCloseKey(key);
}

// The opposite direction: this process writes with the API, and cedev shows and deletes.
TEST_F(CedevTest, GetListAndDeleteShowWhatThisProcessWrote) {
    HKEY key = nullptr;
    // Creating Sub creates the missing keys above it too, so Daywarden can be opened right after.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden\\Sub", 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &key), ERROR_SUCCESS);
    DWORD flags = 0x81;
    ASSERT_EQ(RegSetValueExW(key, u"Flags", 0, REG_DWORD, reinterpret_cast<BYTE*>(&flags), 4), ERROR_SUCCESS);
    const char16_t peopledex[] = u"\\Windows\\Peopledex.exe";
    // sizeof counts the array's terminating zero, which belongs to a REG_SZ value.
    ASSERT_EQ(RegSetValueExW(key, u"Peopledex", 0, REG_SZ, reinterpret_cast<const BYTE*>(peopledex),
                             sizeof peopledex),
              ERROR_SUCCESS);
    const BYTE blob[] = {0x01, 0xAB};
    ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);

    // Key and value names are found whatever their case, the root key's short name included.
    support::RunResult get = run({"reg", "get", "hkcu\\software\\DAYWARDEN", "flags"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    // 0x81 is 8 * 16 + 1 = 129: dwords are printed in decimal.
    EXPECT_EQ(get.out, "129\n");
    EXPECT_EQ(run({"reg", "get", "HKCU\\Software\\Daywarden", "Peopledex"}).out,
              "\\Windows\\Peopledex.exe\n");

    support::RunResult list = run({"reg", "list", "HKCU\\Software\\Daywarden"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Subkeys come first, then the values by name and not in the order written, which was Flags,
    // Peopledex, Blob. Binary data is shown as hexadecimal bytes.
    EXPECT_EQ(list.out, "key\tSub\n"
                        "binary\tBlob\t01 ab\n"
                        "dword\tFlags\t129\n"
                        "string\tPeopledex\t\\Windows\\Peopledex.exe\n");

    EXPECT_EQ(run({"reg", "delete", "HKCU\\Software\\Daywarden", "Flags"}).exitCode, 0);
    DWORD bytes = 0;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden", 0, 0, &key), ERROR_SUCCESS);
    // With no data buffer the call just asks whether the value is there and how large it is.
    EXPECT_EQ(RegQueryValueExW(key, u"Flags", nullptr, nullptr, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // Deleting a key takes its whole subtree along, as the failed opening of Sub two levels down
    // shows.
    EXPECT_EQ(run({"reg", "delete", "HKCU\\Software"}).exitCode, 0);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden\\Sub", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);
}

// Exit code 2 stands for a command line that is wrong in itself, 1 for a proper command that could
// not be carried out.
TEST_F(CedevTest, BadArgumentsAndFailuresHaveTheirExitCodesAndReasons) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // A part of the message is enough, so the wording around it can change.
        const char* reason;
    };
    // 4294967296 is 2 to the 32nd, one more than a dword holds, and 12x shows that digits followed
    // by something else are no number. The doubled backslash gets past the argument checks and
    // fails with 1, when the key is used.
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"reg", "bogus"}, 2, "unknown command 'reg bogus'"},
        {{"--colour", "reg", "list", "HKCU"}, 2, "unknown option '--colour'"},
        {{"--device"}, 2, "--device needs a value"},
        {{"reg", "get"}, 2, "KEY is missing"},
        {{"reg", "get", "HKXX\\Software"}, 2, "does not start with a root key"},
        {{"reg", "set", "HKCU\\A", "V", "dword"}, 2, "are needed"},
        {{"reg", "set", "HKCU\\A", "V", "dword", "12x"}, 2, "not a number"},
        {{"reg", "set", "HKCU\\A", "V", "dword", "4294967296"}, 2, "not a number"},
        {{"reg", "set", "HKCU\\A", "V", "qword", "1"}, 2, "unknown type 'qword'"},
        {{"reg", "list", "HKCU", "extra"}, 2, "too many arguments"},
        {{"reg", "delete", "HKLM"}, 2, "a root key cannot be deleted"},
        {{"reg", "get", "HKCU\\Software\\Missing"}, 1, "key HKCU\\Software\\Missing: not found"},
        {{"reg", "get", "HKLM\\Explorer\\Database", "Nothing"},
         1,
         "value 'Nothing' of HKLM\\Explorer\\Database: not found"},
        {{"reg", "list", "HKCU\\Missing"}, 1, "not found"},
        {{"reg", "delete", "HKCU\\Missing"}, 1, "not found"},
        {{"reg", "set", "HKCU\\\\Double", "V", "dword", "1"}, 1, "not a valid key or value name"},
    };
    // The loop variable has to be a reference: &c - cases yields the row's index only while c is
    // the array's own element. The index names the row, as args can be empty.
    for (const Case& c : cases) {
        support::RunResult result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << "case " << (&c - cases) << ": " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos)
            << "case " << (&c - cases) << ": " << result.err;
        // Errors go to standard error alone.
        EXPECT_EQ(result.out, "") << "case " << (&c - cases);
    }
}

TEST_F(CedevTest, HelpListsEveryCommandAndVersionSaysWhichOne) {
    support::RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The spaces on both sides match the command column of the help text, not a mention within a
    // sentence.
    for (const char* command : {"  reg get  ", "  reg set  ", "  reg list  ", "  reg delete  "})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    // Asking for help wins over the missing KEY and VALUE, which would otherwise end with exit
    // code 2.
    support::RunResult usage = run({"reg", "set", "-h"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_TRUE(usage.out.starts_with("usage: cedev [--device DIR] reg set KEY VALUE dword N|string TEXT\n"))
        << usage.out;
    support::RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("cedev ")) << version.out;
}

// Maps each path to the file's bytes. Directories are entered too, so one that appears or vanishes
// changes the result, and the map's order makes two snapshots comparable.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] =
            entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<dir>";
    }
    return files;
}

TEST(Cedev, ADeviceWhoseRegistryIsNotADatabaseIsReportedAndLeftUntouched) {
    support::TempDir dir;
    const auto path = dir.path() / "device";
    // An empty optional means success: open returns an error or nothing.
    ASSERT_EQ(device::open(path), std::nullopt);
    // The device is closed before its registry is overwritten, so this process no longer has it
    // open when cedev runs.
    device::close();
    std::ofstream(path / "registry.db", std::ios::binary | std::ios::trunc) << "BEGIN:VCALENDAR\r\n";
    // Taken of the parent directory, so a file left next to the device would show as well.
    const auto before = snapshot(dir.path());

    // One command that writes and one that just reads: neither may repair, replace or add to the
    // damaged device.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--device", path.string(), "reg", "set", "HKCU\\Software\\Daywarden", "View", "dword", "1"},
             {"--device", path.string(), "reg", "list", "HKCU"},
         }) {
        // The environment passed is empty; --device alone names the device.
        support::RunResult result = cedev({}, args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find((path / "registry.db").string()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("not an SQLite database"), std::string::npos) << result.err;
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(Cedev, BadArgumentsNeverCreateADeviceAndTheEnvironmentNamesOne) {
    support::TempDir dir;
    const auto path = dir.path() / "device";
    // The value is checked before the device is opened, so a typing mistake leaves no directory
    // behind. The same command with a proper number then creates it.
    EXPECT_EQ(
        cedev({{"DAYWARDEN_DEVICE", path.string()}}, {"reg", "set", "HKCU\\A", "V", "dword", "x"}).exitCode,
        2);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(
        cedev({{"DAYWARDEN_DEVICE", path.string()}}, {"reg", "set", "HKCU\\A", "V", "dword", "1"}).exitCode,
        0);
    EXPECT_TRUE(std::filesystem::exists(path / "registry.db"));
    // --device wins over the environment.
    const auto other = dir.path() / "other";
    // Exit code 1 proves which device was read: the one from the environment holds V, the new one
    // does not.
    EXPECT_EQ(cedev({{"DAYWARDEN_DEVICE", path.string()}},
                    {"--device=" + other.string(), "reg", "get", "HKCU\\A", "V"})
                  .exitCode,
              1);
    // Even a get that finds nothing creates the device it was pointed at.
    EXPECT_TRUE(std::filesystem::exists(other / "registry.db"));
}

} // namespace
