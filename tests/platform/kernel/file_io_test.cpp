// Reading and writing device files through handles: the creation dispositions with the errors
// they give, a read after a write on one handle, and the handle's access.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kernel/file_system.h"
#include "support/temp_dir.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh device root holding one file, Old.txt. The root is set for the whole
// process, so TearDown clears it before the next fixture sets its own.
class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path() / "fs";
        fs::create_directories(root / "Windows");
        std::ofstream(root / "Windows" / "Old.txt") << "old text";
        kernel::setFileSystemRoot(root);
    }
    void TearDown() override { kernel::setFileSystemRoot({}); }

    // Reads through the host's own stream, not through the calls under test, so it shows what
    // really reached the disk. A missing file and an empty one both give an empty string.
    std::string hostText(const char* name) const {
        std::ifstream in(root / "Windows" / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    support::TempDir temp;
    fs::path root;
};

TEST_F(FileIo, DispositionsOpenCreateOrRefuseAsTheFileIsThereOrNot) {
    struct Row {
        const WCHAR* path;
        DWORD creation;
        DWORD access;
        bool opens;
        DWORD error;           // GetLastError afterwards
        const char* textAfter; // of Old.txt
    };
    // The rows share one Old.txt, so their order matters: the only row that empties it comes last.
    // CREATE_ALWAYS with read access alone is refused before the text is touched, and 9 is no
    // disposition at all.
    const Row rows[] = {
        {u"\\Windows\\old.TXT", OPEN_EXISTING, GENERIC_READ, true, ERROR_SUCCESS, "old text"},
        {u"\\Windows\\Missing.txt", OPEN_EXISTING, GENERIC_READ, false, ERROR_FILE_NOT_FOUND, "old text"},
        {u"\\Nowhere\\Missing.txt", CREATE_ALWAYS, GENERIC_WRITE, false, ERROR_PATH_NOT_FOUND, "old text"},
        {u"\\Windows\\Old.txt", CREATE_NEW, GENERIC_WRITE, false, ERROR_FILE_EXISTS, "old text"},
        {u"\\Windows\\Old.txt", OPEN_ALWAYS, GENERIC_READ, true, ERROR_ALREADY_EXISTS, "old text"},
        {u"\\Windows\\Old.txt", CREATE_ALWAYS, GENERIC_READ, false, ERROR_ACCESS_DENIED, "old text"},
        {u"\\Windows", OPEN_EXISTING, GENERIC_READ, false, ERROR_ACCESS_DENIED, "old text"},
        {u"\\Windows\\Old.txt", 9, GENERIC_READ, false, ERROR_INVALID_PARAMETER, "old text"},
        {u"\\Windows\\Old.txt", CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_ALREADY_EXISTS, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "disposition " << row.creation << " of row " << (&row - rows));
        // A value no row expects, so a plain successful open has to set ERROR_SUCCESS itself.
        SetLastError(12345);
        HANDLE h =
            CreateFileW(row.path, row.access, 0, nullptr, row.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, row.opens);
        // Read before CloseHandle and the host's file calls, which could change the last error.
        EXPECT_EQ(GetLastError(), row.error);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(hostText("Old.txt"), row.textAfter);
    }
}

TEST_F(FileIo, WrittenBytesReadBackThroughTheSameHandleAndTheSizeCounts) {
    HANDLE h = CreateFileW(u"\\Windows\\New.htm", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "hello, device", 13, &done, nullptr));
    EXPECT_EQ(done, 13u);
    // Checked while the handle is still open, so the text cannot have waited for CloseHandle.
    EXPECT_EQ(hostText("New.htm"), "hello, device") << "written through at once";
    // Starts at a wrong value to show that GetFileSize writes the high half even when it is zero.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(h, &high), 13u);
    EXPECT_EQ(high, 0u);
    CloseHandle(h);

    h = CreateFileW(u"\\Windows\\new.htm", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[32] = {};
    // The reads share the handle's position: 5 of the 13 bytes, then the remaining 8 although 32
    // are asked for, then 0 with the call still succeeding.
    ASSERT_TRUE(ReadFile(h, buffer, 5, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), ", device");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "the end of the file is a read of nothing";

    EXPECT_FALSE(WriteFile(h, "x", 1, &done, nullptr)) << "opened for reading only";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(CloseHandle(h));

    EXPECT_FALSE(ReadFile(h, buffer, 1, &done, nullptr)) << "a closed handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
}

} // namespace
