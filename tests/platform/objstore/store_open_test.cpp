// Opening the store: readers never wait for a writer, and a thread's connection is closed by the
// time the thread counts as ended.
#include <gtest/gtest.h>

#include "objstore/sql.h"
#include "objstore/store.h"
#include "support/temp_dir.h"
#include "winbase.h"
#include "windbase.h"

namespace {

using objstore::sql::Connection;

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

    auto writer = Connection::open(path.string(), error);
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

// The last connection to close removes the write-ahead log, so the log's absence shows that the
// thread's connection is closed once the thread's handle is signalled.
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
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));
    SetEvent(checked);
    CloseHandle(leftThread);
    CloseHandle(checked);
    objstore::Store::detach();
}

} // namespace
