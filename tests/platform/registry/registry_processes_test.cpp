// Two processes of one device writing and reading the same registry at once.
#include <cstdlib>
#include <string>

#include "registry_test_fixture.h"
#include "support/child_process.h"

namespace {

// Starts a second process in the writer role and has it and the test process each store 200 values
// under one key of the same database file. The child attaches by the path passed in its
// environment, while the parent uses the fixture's attachment. The prefixes "child" and "parent"
// keep the names apart, so a lost write shows up as a total below 400.
constexpr int valuesPerProcess = 200;

// Writes its share of values, one transaction each, into the registry named by the environment.
int writeValues(const char* prefix) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, 0, nullptr, &key, nullptr))
        return 4;
    for (int i = 0; i < valuesPerProcess; ++i) {
        std::string name = prefix + std::to_string(i);
        std::u16string wide(name.begin(), name.end());
        DWORD value = static_cast<DWORD>(i);
        if (RegSetValueExW(key, wide.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value))
            return 5;
    }
    RegCloseKey(key);
    return 0;
}

support::ChildRole writer("registry-writer", [] {
    const char* path = std::getenv("DW_TEST_REGISTRY");
    // The exit codes 3, 4 and 5 tell a failed attach, key or value apart in the parent's
    // assertion.
    if (!path || registry::attach(path, registry::IfMissing::Fail))
        return 3;
    return writeValues("child");
});

TEST_F(RegistryTest, TwoProcessesWriteTogetherAndSeeEachOthersValues) {
    support::ChildProcess child = support::ChildProcess::role(
        "registry-writer", {{"DW_TEST_REGISTRY", (dir.path() / "registry.db").string()}});
    ASSERT_TRUE(child.started());
    // Writing before the wait lets the two processes overlap; waiting first would run them one
    // after the other.
    ASSERT_EQ(writeValues("parent"), 0);
    support::RunResult result = child.wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, 0, &key), ERROR_SUCCESS);
    int count = 0;
    WCHAR name[32];
    for (DWORD i = 0;; ++i) {
        // The call overwrites this with the name's length, so it is set back to the buffer's size
        // every time round.
        DWORD chars = 32;
        if (RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ++count;
    }
    EXPECT_EQ(count, 2 * valuesPerProcess);
    DWORD value = 0;
    DWORD bytes = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, u"child199", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 199u);
    RegCloseKey(key);
}

} // namespace
