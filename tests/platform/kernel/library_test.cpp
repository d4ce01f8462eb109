/*
 * Builds small shared objects from C source, places them in a device tree and loads them through
 * the Windows library calls. The tests follow a handle from LoadLibraryW through GetProcAddressW
 * to FreeLibrary, covering lookup by bare name and by full path, use counting and the error for
 * each kind of failure. The file system root must be set first, because library names are resolved
 * under it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/file_system.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace {

using support::buildSharedObject;

// Both libraries export "answer" but return 42 and 7, so the number shows which one was reached.
// The file text.dll can be found but not loaded.
class Libraries : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path() / "fs";
        buildSharedObject("int answer(void) { return 42; }\nint twice(int x) { return 2 * x; }\n",
                          root / "Windows" / "Answer.dll");
        buildSharedObject("int answer(void) { return 7; }\n", root / "Program Files" / "Other" / "other.dll");
        std::ofstream(root / "Windows" / "text.dll") << "not a library";
        kernel::setFileSystemRoot(root);
    }
    void TearDown() override { kernel::setFileSystemRoot({}); }

    support::TempDir temp;
    fs::path root;
};

using Answer = int (*)();

// FARPROC is a generic function pointer; the caller casts it to the export's real type.
template <class Function> Function as(FARPROC address) {
    // The step through void (*)() is the form that GCC's cast-function-type warning accepts
    // between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// Gives -1 for a missing export, which neither library's "answer" returns.
int call(HMODULE module, const char16_t* name) {
    FARPROC address = GetProcAddressW(module, name);
    return address != nullptr ? as<Answer>(address)() : -1;
}

TEST_F(Libraries, ABareNameIsFoundInTheWindowsFolderWhateverItsCase) {
    HMODULE module = LoadLibraryW(u"answer.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(call(module, u"answer"), 42);
    auto twice = as<int (*)(int)>(GetProcAddressW(module, u"twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Libraries, AFullPathLoadsThatLibraryWithItsOwnSymbols) {
    HMODULE first = LoadLibraryW(u"\\Windows\\Answer.dll");
    HMODULE second = LoadLibraryW(u"\\program files\\other\\OTHER.dll");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(call(first, u"answer"), 42);
    EXPECT_EQ(call(second, u"answer"), 7);
    FreeLibrary(first);
    FreeLibrary(second);
}

TEST_F(Libraries, LoadingTwiceCountsUsesAndAFreedHandleIsDead) {
    HMODULE first = LoadLibraryW(u"Answer.dll");
    // A full path in another case names the same file, so the same handle comes back with two
    // uses. The first FreeLibrary leaves one, the second none.
    HMODULE again = LoadLibraryW(u"\\WINDOWS\\answer.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(call(first, u"answer"), 42) << "one use is left";
    EXPECT_TRUE(FreeLibrary(first));
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(first, u"answer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HMODULE reloaded = LoadLibraryW(u"Answer.dll");
    // The old value is not handed out again at once, so a stale handle cannot pass for the new
    // load.
    EXPECT_NE(reloaded, first) << "a new load gets a new handle";
    FreeLibrary(reloaded);
}

TEST_F(Libraries, FailuresSayWhatWasWrong) {
    struct Case {
        const char16_t* name;
        DWORD error;
    };
    // A path that leaves the root and a path to a folder count as not found. Only a file that
    // exists but is no library gives the format error.
    const Case cases[] = {
        {u"missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows\\missing.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows\\..\\..\\outside.dll", ERROR_MOD_NOT_FOUND},
        {u"\\Windows", ERROR_MOD_NOT_FOUND},
        {u"text.dll", ERROR_BAD_EXE_FORMAT},
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(c.name), nullptr)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(GetLastError(), c.error);
    }
    HMODULE module = LoadLibraryW(u"Answer.dll");
    ASSERT_NE(module, nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(module, u"CePimCommand"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);
}

} // namespace
