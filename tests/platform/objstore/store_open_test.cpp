// Opening the store: readers never wait for a writer, a thread's connection is closed by the time
// the thread counts as ended, a lost store is reported rather than made anew, and a damaged one is
// never written.
#include <gtest/gtest.h>

#include <fstream>

#include "objstore/open_connection.h"
#include "objstore/store.h"
#include "sql/connection.h"
#include "support/files.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "winbase.h"
#include "windbase.h"

namespace {

using sql::Connection;

CEOID createDatabase(const char16_t* name) {
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    std::u16string(name).copy(info.szDbaseName, CEDB_MAXDBASENAMELEN - 1);
    return CeCreateDatabaseEx(nullptr, &info);
}

// Another process's long write (an import) holds the write lock; opening the store and reading it
// go on meanwhile and see what was committed before.
TEST(StoreOpenTest, OpeningAndReadingDoNotWaitForAWriter) {
    support::TempDir dir;
    const std::filesystem::path path = dir.path() / "store.db";
    std::string error;
    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    CEOID notes = createDatabase(u"Notes");
    ASSERT_NE(notes, 0u);
    objstore::Store::detach();

    auto writer = objstore::openConnection(path.string(), error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->exec("BEGIN IMMEDIATE; INSERT INTO meta(key, value) VALUES('busy', 1);", error))
        << error;

    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    CEOID found = 0;
    HANDLE handle = CeOpenDatabaseEx(nullptr, &found, const_cast<WCHAR*>(u"Notes"), 0, 0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(found, notes);
    CloseHandle(handle);

    ASSERT_TRUE(writer->exec("COMMIT", error)) << error;
    objstore::Store::detach();
}

HANDLE leftThread = nullptr;
HANDLE checked = nullptr;

// Destroyed among the thread's own destructors after the start routine returned, before the
// connection's (it was made after it): it holds the thread there until the test has looked.
struct HoldAtExit {
    ~HoldAtExit() { WaitForSingleObject(checked, 5000); }
};

DWORD WINAPI useTheStore(LPVOID path) {
    std::string error;
    if (!objstore::Store::attach(*static_cast<std::filesystem::path*>(path), error))
        return 1;
    if (createDatabase(u"Thread's") == 0)
        return 2;
    thread_local HoldAtExit hold;
    (void)hold;
    return 0;
}

// The thread wrote, so its log held frames while its connection was open; the last connection to
// close checkpoints and empties the log, so an empty log shows that the thread's connection is
// closed once the thread's handle is signalled.
TEST(StoreOpenTest, AThreadsConnectionIsClosedWhenTheThreadHasEnded) {
    support::TempDir dir;
    std::filesystem::path path = dir.path() / "store.db";
    checked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    leftThread = CreateThread(nullptr, 0, useTheStore, &path, 0, nullptr);
    ASSERT_NE(leftThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(leftThread, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeThread(leftThread, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(path.string() + "-wal", ec), 0u) << ec.message();
    SetEvent(checked);
    CloseHandle(leftThread);
    CloseHandle(checked);
    objstore::Store::detach();
}

// A device's store, once made, is never silently replaced: missing or emptied, it is refused with
// a message naming the file, and nothing is made in its place.
TEST(StoreOpenTest, ALostDeviceStoreIsRefusedNotMadeAnew) {
    struct Case {
        const char* name;
        void (*lose)(const std::filesystem::path&);
        const char* said;
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, "is missing"},
        {"truncated", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 0); }, "is empty"},
    };
    for (const Case& c : cases) {
        support::TempDevice device;
        ASSERT_TRUE(device.isOpen());
        ASSERT_NE(createDatabase(u"Notes"), 0u) << c.name;
        const std::filesystem::path store = objstore::Store::path();
        objstore::Store::detach();
        // The log and the shared-memory file stay beside the store between processes; only
        // store.db itself is lost.
        ASSERT_TRUE(std::filesystem::exists(store.string() + "-wal")) << c.name;
        c.lose(store);

        testing::internal::CaptureStderr();
        EXPECT_EQ(objstore::Store::connection(), nullptr) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(store.string() + ": the device's object store " + c.said), std::string::npos)
            << c.name << ": " << said;
        // Met again, the store fails the same way without saying it again.
        testing::internal::CaptureStderr();
        EXPECT_EQ(objstore::Store::connection(), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(createDatabase(u"Other"), 0u) << c.name;
        std::error_code ec;
        EXPECT_TRUE(!std::filesystem::exists(store) || std::filesystem::file_size(store, ec) == 0) << c.name;

        // Removing the marker is the way to start again with an empty store.
        std::filesystem::remove(device.path() / "store-made");
        std::filesystem::remove(store);
        EXPECT_NE(objstore::Store::connection(), nullptr) << c.name;
        objstore::Store::detach();
    }
}

// A store SQLite finds damaged is read but never written: the first write of a process checks it.
TEST(StoreOpenTest, ADamagedStoreTakesNoWrites) {
    support::TempDir dir;
    const std::filesystem::path path = dir.path() / "store.db";
    std::string error;
    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    CEOID notes = createDatabase(u"Notes");
    CEOID db = notes;
    HANDLE handle = CeOpenDatabaseEx(nullptr, &db, nullptr, 0, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const std::u16string text(400, u'x');
    for (int i = 0; i < 300; ++i) {
        CEPROPVAL value{};
        value.propid = 0x4001001F;
        value.val.lpwstr = const_cast<LPWSTR>(text.c_str());
        ASSERT_NE(CeWriteRecordProps(handle, 0, 1, &value), 0u);
    }
    CloseHandle(handle);
    objstore::Store::detach();

    // Pages in the middle of the records' table overwritten, as a failing card would.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(40 * 4096);
        const std::string junk(3 * 4096, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string before = support::readFile(path);

    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(createDatabase(u"After the damage"), 0u);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path.string() + ": the object store is damaged"), std::string::npos) << said;
    // What can be read still is.
    CEOID found = 0;
    HANDLE again = CeOpenDatabaseEx(nullptr, &found, const_cast<WCHAR*>(u"Notes"), 0, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
    objstore::Store::detach();
    EXPECT_TRUE(support::readFile(path) == before) << "the damaged file was written to";
}

} // namespace
