/*
 * Checks how device paths with backslashes are mapped onto a host folder, and how the Win32 file
 * calls behave on top of that mapping. The fixture builds a real tree with symbolic links in a
 * temporary directory and makes part of it the device's root, a setting of the whole process that
 * it clears again afterwards. The tests then ask kernel::hostPath for the mapping itself, or go
 * through calls such as FindFirstFileW and CreateFileW, and compare the result with what
 * std::filesystem sees on the host. The wildcard matcher is also tested by itself, without a tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "crt/utf.h"
#include "kernel/file_system.h"
#include "kernel/wildcard.h"
#include "support/temp_dir.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh tree under temp: the device's root in "fs", and beside it "outside",
// which stands for the rest of the host. Expected lists and sizes in the tests depend on exactly
// the files made here, so a new file in SetUp changes them too.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path() / "fs";
        fs::create_directories(root / "My Documents" / "Sub");
        fs::create_directories(temp.path() / "outside");
        // The mixed case and the five bytes both matter: lookups spell the name differently, and
        // the search test expects a size of 5.
        write(root / "My Documents" / "Notes.TXT", "12345");
        write(root / "My Documents" / "a.txt", "");
        write(root / "My Documents" / "c.doc", "");
        write(root / "My Documents" / "noext", "");
        write(temp.path() / "outside" / "secret", "");
        // Two links that differ only in where they lead: "escape" goes to the sibling folder and
        // must be refused, "docs" leads back into the root and must work.
        fs::create_directory_symlink(temp.path() / "outside", root / "escape");
        fs::create_directory_symlink(root / "My Documents", root / "docs");
        kernel::setFileSystemRoot(root);
    }
    // Runs before temp is destroyed, so the process-wide root does not go on naming a deleted
    // folder in the next test.
    void TearDown() override { kernel::setFileSystemRoot({}); }

    // The stream is a temporary and closes at the end of the statement, so the content is on disk
    // before the next line. The parent folder must exist already.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Collects the names a pattern yields, in the order the search gives them, with "/" after a
    // folder's name. A search that cannot start gives an empty list, so a refused path and a
    // pattern without matches look the same here; tests that care check GetLastError themselves.
    std::vector<std::string> find(const WCHAR* pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data{};
        HANDLE search = FindFirstFileW(pattern, &data);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(crt::toUtf8(data.cFileName) +
                            ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "/" : ""));
        while (FindNextFileW(search, &data));
        // Read straight after the failing FindNextFileW, before FindClose can change it: the loop
        // must have ended because the names ran out, not through some other error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    support::TempDir temp;
    fs::path root;
};

TEST_F(FileSystem, ResolvesEachComponentWithoutRegardToCase) {
    // The result carries the spelling found on disk, not the caller's.
    EXPECT_EQ(kernel::hostPath(u"\\my documents\\notes.txt"), root / "My Documents" / "Notes.TXT");
    // Components that do not exist are kept as written below the part that does, so that a caller
    // can create them: "MY DOCUMENTS" becomes "My Documents", while "New Folder" and "x" pass
    // through.
    EXPECT_EQ(kernel::hostPath(u"\\MY DOCUMENTS\\New Folder\\x"), root / "My Documents" / "New Folder" / "x");
    EXPECT_EQ(kernel::hostPath(u"\\"), root);
    EXPECT_EQ(kernel::hostPath(u"\\docs\\a.txt"), root / "docs" / "a.txt"); // a link that stays inside
    EXPECT_EQ(GetFileAttributesW(u"\\My documents\\NOTES.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributesW(u"\\my documents"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// Tries ways out of the root: parent components, a link that leads outside, and a drive letter. A
// "." component is refused as well, although \My Documents\.\a.txt would stay inside.
TEST_F(FileSystem, NothingOutsideTheRootIsReached) {
    const WCHAR* refused[] = {
        u"\\..",
        u"\\..\\outside\\secret",
        u"\\My Documents\\..\\..\\outside",
        u"\\My Documents\\.\\a.txt",
        u"\\escape",
        u"\\escape\\secret",
        u"\\ESCAPE\\secret",
        u"\\C:\\x",
    };
    for (const WCHAR* path : refused) {
        EXPECT_FALSE(kernel::hostPath(path)) << crt::toUtf8(path);
        // Clears the last error so that the code left by the previous path cannot satisfy the
        // check below.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << crt::toUtf8(path);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << crt::toUtf8(path);
    }
    EXPECT_FALSE(DeleteFileW(u"\\escape\\secret"));
    // The host is asked directly, since a call could report failure and still have done the
    // damage.
    EXPECT_TRUE(fs::exists(temp.path() / "outside" / "secret"));
    EXPECT_FALSE(CreateDirectoryW(u"\\escape\\new", nullptr));
    EXPECT_FALSE(fs::exists(temp.path() / "outside" / "new"));
    EXPECT_EQ(find(u"\\escape\\*"), std::vector<std::string>{});
    // The link itself is listed only if what it leads to stays inside.
    EXPECT_EQ(find(u"\\*"), (std::vector<std::string>{"docs/", "My Documents/"}));

    kernel::setFileSystemRoot({});
    EXPECT_FALSE(kernel::hostPath(u"\\My Documents"));
}

// A link that leads off the device is refused whether or not its target exists yet: a file created
// through a dangling link would land where the link points. Loops of links end.
TEST_F(FileSystem, LinksToNamesNotYetMadeAndLoopsAreRefused) {
    // Neither target exists, so a check that only follows links to existing files would take these
    // for plain new names.
    fs::create_symlink(temp.path() / "outside" / "later.htm", root / "dangling.htm");
    fs::create_symlink(temp.path() / "nowhere" / "deeper", root / "dangling_folder");
    // A relative target counts from the link's own folder: from root this is temp/outside/later2,
    // outside the root.
    fs::create_symlink("../outside/later2", root / "relative_out");
    fs::create_symlink("My Documents/new.txt", root / "inside_later.txt");
    fs::create_symlink("loop_b", root / "loop_a");
    fs::create_symlink("loop_a", root / "loop_b");
    // "up" leads from Sub to My Documents, which is inside. The path through it in the table below
    // is refused for its ".." component.
    fs::create_directory_symlink("..", root / "My Documents" / "Sub" / "up");
    const WCHAR* refused[] = {u"\\dangling.htm", u"\\dangling_folder\\x", u"\\relative_out",
                              u"\\loop_a",       u"\\loop_b\\x",          u"\\My Documents\\Sub\\up\\..\\x"};
    for (const WCHAR* path : refused) {
        EXPECT_FALSE(kernel::hostPath(path)) << crt::toUtf8(path);
        // CREATE_ALWAYS makes the file if the path is let through, which the host checks after the
        // loop would then show.
        HANDLE h =
            CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << crt::toUtf8(path);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << crt::toUtf8(path);
    }
    EXPECT_FALSE(fs::exists(temp.path() / "outside" / "later.htm"));
    EXPECT_FALSE(fs::exists(temp.path() / "outside" / "later2"));
    EXPECT_FALSE(fs::exists(temp.path() / "nowhere"));

    // A link back to a parent folder stays inside and resolves, however often it is taken.
    EXPECT_EQ(kernel::hostPath(u"\\My Documents\\Sub\\up\\Sub\\up\\a.txt"),
              root / "My Documents" / "Sub" / "up" / "Sub" / "up" / "a.txt");
    // A dangling link inside the device is an ordinary place to create a file.
    HANDLE h = CreateFileW(u"\\inside_later.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // The file appears where the link points, not in place of the link.
    EXPECT_TRUE(fs::exists(root / "My Documents" / "new.txt"));
}

// Closing a device clears the root with an empty path. Run from inside the old root, so that an
// empty path taken as the working directory would still find its files.
TEST_F(FileSystem, AnEmptyRootResolvesNothing) {
    // The working directory belongs to the whole process, so it is put back before the test ends
    // and the temporary tree is removed.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    kernel::setFileSystemRoot({});
    EXPECT_FALSE(kernel::hostPath(u"\\"));
    EXPECT_FALSE(kernel::hostPath(u"\\My Documents\\Notes.TXT"));
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CreateDirectoryW(u"\\New", nullptr));
    EXPECT_EQ(find(u"\\*"), std::vector<std::string>{});
    fs::current_path(before);
    // An empty root joined with "New" would be a relative path, and the folder would have landed
    // here in the old root.
    EXPECT_FALSE(fs::exists(root / "New"));

    kernel::setFileSystemRoot(root);
    EXPECT_EQ(kernel::hostPath(u"\\my documents"), root / "My Documents");
}

// The error tells which part is missing: with My Documents present and only missing.txt absent it
// is ERROR_FILE_NOT_FOUND, but a missing folder on the way gives ERROR_PATH_NOT_FOUND. Reading
// attributes and deleting must agree on this.
TEST_F(FileSystem, MissingPathsGiveThePlatformsErrors) {
    struct Case {
        const WCHAR* path;
        DWORD error;
    };
    const Case cases[] = {
        {u"\\My Documents\\missing.txt", ERROR_FILE_NOT_FOUND},
        {u"\\Missing\\file.txt", ERROR_PATH_NOT_FOUND},
        {u"\\My Documents\\Missing\\file.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES) << crt::toUtf8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << crt::toUtf8(c.path);
        SetLastError(0);
        EXPECT_FALSE(DeleteFileW(c.path)) << crt::toUtf8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << crt::toUtf8(c.path);
    }
}

TEST_F(FileSystem, CreateAndDelete) {
    ASSERT_TRUE(CreateDirectoryW(u"\\my documents\\Projects", nullptr));
    EXPECT_TRUE(fs::is_directory(root / "My Documents" / "Projects"));
    SetLastError(0);
    // A name that differs only in case counts as taken, though the host's own file system may
    // allow both.
    EXPECT_FALSE(CreateDirectoryW(u"\\My Documents\\PROJECTS", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(u"\\Nowhere\\Projects", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    ASSERT_TRUE(DeleteFileW(u"\\MY DOCUMENTS\\notes.txt"));
    EXPECT_FALSE(fs::exists(root / "My Documents" / "Notes.TXT"));
    EXPECT_FALSE(DeleteFileW(u"\\My Documents\\Notes.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Sub is empty, so a host call such as std::filesystem::remove would delete it. DeleteFileW
    // must refuse folders, and the folder must still be there.
    EXPECT_FALSE(DeleteFileW(u"\\My Documents\\Sub"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_directory(root / "My Documents" / "Sub"));
}

// The expected lists are in order without regard to case: "noext" comes before "Notes.TXT" because
// "e" sorts before "t", whereas byte order would put the capital N first. "*.*" also finds names
// without a dot, and "." and ".." are not listed.
TEST_F(FileSystem, WildcardSearchInTheLastComponent) {
    struct Case {
        const WCHAR* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {u"\\My Documents\\*.txt", {"a.txt", "Notes.TXT"}},
        {u"\\my documents\\*.*", {"a.txt", "c.doc", "noext", "Notes.TXT", "Sub/"}},
        {u"\\My Documents\\*", {"a.txt", "c.doc", "noext", "Notes.TXT", "Sub/"}},
        {u"\\My Documents\\?.doc", {"c.doc"}},
        {u"\\My Documents\\n*", {"noext", "Notes.TXT"}},
        {u"\\My Documents\\NOEXT", {"noext"}},
        {u"\\My Documents\\*.exe", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.pattern), c.names) << crt::toUtf8(c.pattern);

    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(u"\\My Documents\\notes.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    ASSERT_TRUE(FindClose(search));
    // A closed search handle must be recognised as invalid by both the next step and a second
    // close.
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(search));

    SetLastError(0);
    // An existing folder without a match is told apart from a missing folder by the error code.
    EXPECT_EQ(FindFirstFileW(u"\\My Documents\\*.exe", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(u"\\Missing\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    // A search handle is no other kind of handle, and another kind is no search.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The refused FindClose must leave the event open, or the CloseHandle after it would fail.
    EXPECT_FALSE(FindClose(event));
    EXPECT_TRUE(CloseHandle(event));
}

// A pattern must cover the whole name, so "*.txt" does not match "a.txt.bak". For "*a*b" on
// "xaybzb" the second star has to stretch over "ybz" to reach the last b; stopping at the first b
// would leave "zb" over. The last case needs case folding beyond ASCII.
TEST(Wildcard, Matching) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    const Case cases[] = {
        {u"*", u"anything", true},
        {u"*.*", u"noext", true},
        {u"*.txt", u"A.TXT", true},
        {u"*.txt", u"a.txt.bak", false},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"*a*b", u"xaybzb", true},
        {u"*a*b", u"xaybz", false},
        {u"Peopledex.exe", u"PEOPLEDEX.EXE", true},
        {u"", u"x", false},
        {u"x*", u"x", true},
        {u"\u00c9*", u"\u00e9t\u00e9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kernel::matchesWildcard(c.pattern, c.name), c.matches)
            << crt::toUtf8(c.pattern) << " ~ " << crt::toUtf8(c.name);
}

} // namespace
