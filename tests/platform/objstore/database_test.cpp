/*
 * Checks the Windows CE database calls against a store file in a temporary directory. The fixture
 * attaches the store before each test, then removes the window poster and detaches the store.
 * Tests create a database by name, open it to get a handle, and write, seek, read or delete
 * records through that handle. Change notifications go to recordPost instead of real windows and
 * collect in a shared list that SetUp empties. The last test stands outside the fixture, because
 * it needs a file that is refused when attached.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "objstore/store.h"
#include "objstore/window_poster.h"
#include "support/temp_dir.h"
#include "winbase.h"
#include "windbase.h"

namespace {

struct Posted {
    HWND window;
    UINT message;
    CENOTIFICATION notification;
};
// Global because the poster is a plain function and has no object to keep state in.
std::vector<Posted> posted;

// lParam carries a pointer to the notification, and the receiver has to free it. The contents are
// copied into the list first, so the tests can look at them afterwards.
BOOL recordPost(HWND window, UINT message, WPARAM, LPARAM lParam) {
    auto* n = reinterpret_cast<CENOTIFICATION*>(lParam);
    posted.push_back({window, message, *n});
    CeFreeNotification(nullptr, n);
    return TRUE;
}

class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(dir.path() / "store.db", error)) << error;
        posted.clear();
    }
    void TearDown() override {
        objstore::setWindowPoster(nullptr);
        objstore::Store::detach();
    }
    CEOID createDatabase(const char16_t* name) {
        CEDBASEINFO info{};
        info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
        // copy writes no terminating zero. The structure starts zeroed and the limit leaves the
        // last place alone, so even a name cut short stays terminated.
        std::u16string(name).copy(info.szDbaseName, CEDB_MAXDBASENAMELEN - 1);
        info.wNumSortOrder = 1;
        // The sort order uses the same property id that writeName stores, so records can be walked
        // by name.
        info.rgSortSpecs[0] = {0x4001001F, 0};
        return CeCreateDatabaseEx(nullptr, &info);
    }
    CEOID writeName(HANDLE db, const char16_t* name) {
        CEPROPVAL value{};
        value.propid = 0x4001001F;
        value.val.lpwstr = const_cast<WCHAR*>(name);
        // A record id of 0 asks for a new record; the result is its oid, or 0 on failure.
        return CeWriteRecordProps(db, 0, 1, &value);
    }
    support::TempDir dir;
};

TEST_F(ObjectStoreTest, WalksRecordsInSortOrderWithStoreAllocatedBuffers) {
    ASSERT_NE(createDatabase(u"\\Categories Database"), 0u);
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    // An oid of 0 makes the open go by name, and the call fills in the database's oid, which
    // CeOidGetInfoEx uses further down.
    CEOID oid = 0;
    HANDLE db =
        CeOpenDatabaseEx(&volume, &oid, const_cast<WCHAR*>(u"\\Categories Database"), 0x4001001F, 0, nullptr);
    ASSERT_NE(db, INVALID_HANDLE_VALUE);
    // Written out of alphabetical order, so that the order read back can only come from the sort.
    for (const char16_t* name : {u"Personal", u"Business", u"Holiday"})
        ASSERT_NE(writeName(db, name), 0u);

    std::vector<std::u16string> names;
    // Starts at the first record in sort order and moves on by one; the seek returns 0 past the
    // last record, which ends the loop.
    for (CEOID at = CeSeekDatabase(db, CEDB_SEEK_BEGINNING, 0, nullptr); at;
         at = CeSeekDatabase(db, CEDB_SEEK_CURRENT, 1, nullptr)) {
        WORD count = 0;
        LPBYTE buffer = nullptr;
        DWORD bytes = 0;
        // The null buffer together with CEDB_ALLOWREALLOC makes the store allocate the memory, and
        // the null property list asks for all properties. The result must be the oid the seek
        // stopped at.
        ASSERT_EQ(CeReadRecordPropsEx(db, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &bytes, nullptr), at);
        ASSERT_EQ(count, 1);
        names.push_back(reinterpret_cast<CEPROPVAL*>(buffer)->val.lpwstr);
        // The caller owns the buffer. The name has been copied into a string by now, so it does
        // not depend on this memory.
        LocalFree(buffer);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Business", u"Holiday", u"Personal"}));

    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfoEx(&volume, oid, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    EXPECT_EQ(std::u16string(info.infDatabase.szDbaseName), u"\\Categories Database");
    EXPECT_EQ(info.infDatabase.wNumRecords, 3);
    EXPECT_TRUE(CloseHandle(db));
}

TEST_F(ObjectStoreTest, MissingDatabaseAndBadArgumentsFailCleanly) {
    CEOID oid = 0;
    // An oid of 0 and an unknown name fail with INVALID_HANDLE_VALUE, not with a null handle.
    EXPECT_EQ(CeOpenDatabaseEx(nullptr, &oid, const_cast<WCHAR*>(u"No Such"), 0, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_NE(createDatabase(u"Twice"), 0u);
    EXPECT_EQ(createDatabase(u"twice"), 0u); // names ignore case
    CEOIDINFO info{};
    EXPECT_FALSE(CeOidGetInfoEx(nullptr, 999999, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_INVALID);
}

TEST_F(ObjectStoreTest, CommittedChangesReachWatchingWindowsUntilTheHandleCloses) {
    objstore::setWindowPoster(recordPost);
    CEOID database = createDatabase(u"Watched");
    ASSERT_NE(database, 0u);
    // The final 7 is the caller's own value and comes back in dwParam of the notification.
    CENOTIFYREQUEST request{sizeof(CENOTIFYREQUEST), reinterpret_cast<HWND>(0x1234), CEDB_EXNOTIFICATION,
                            nullptr, 7};
    CEOID oid = 0;
    // The request belongs to this handle; the writer opens the same database without one, so the
    // changes come from a handle that does not watch.
    HANDLE watched = CeOpenDatabaseEx(nullptr, &oid, const_cast<WCHAR*>(u"Watched"), 0, 0, &request);
    HANDLE writer = CeOpenDatabaseEx(nullptr, &oid, const_cast<WCHAR*>(u"Watched"), 0, 0, nullptr);
    ASSERT_NE(watched, INVALID_HANDLE_VALUE);
    CEOID record = writeName(writer, u"one");
    ASSERT_TRUE(CeDeleteRecord(writer, record));

    // One post for the record created and one for its deletion. The database was created before
    // anyone watched and adds none.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_DBNOTIFICATION));
    EXPECT_EQ(posted[0].window, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(posted[0].notification.uType, static_cast<UINT>(DB_CEOID_CREATED));
    EXPECT_EQ(posted[0].notification.oid, record);
    EXPECT_EQ(posted[0].notification.oidParent, database);
    EXPECT_EQ(posted[0].notification.dwParam, 7u);
    EXPECT_EQ(posted[1].notification.uType, static_cast<UINT>(DB_CEOID_RECORD_DELETED));

    CloseHandle(watched);
    writeName(writer, u"two");
    // Still two: closing the watching handle ended its request, although the database remains open
    // through the writer.
    EXPECT_EQ(posted.size(), 2u);
    CloseHandle(writer);
}

TEST(ObjectStoreFileTest, AFileThatIsNotAStoreIsRefusedAndLeftAsItWas) {
    support::TempDir dir;
    // More than 5000 bytes of plain text, so the refusal does not depend on the file being empty
    // or very short.
    const std::string garbage = "these are my notes, not a database\n" + std::string(5000, 'x');
    for (auto [name, content] : {std::pair{"notes.db", garbage}}) {
        std::filesystem::path path = dir.path() / name;
        // The temporary stream closes at the end of this statement, so the whole content is on
        // disk before attach sees it.
        std::ofstream(path, std::ios::binary) << content;
        std::string error;
        EXPECT_FALSE(objstore::Store::attach(path, error));
        // The message must name the file, and the bytes read back below must equal what was
        // written.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    }
}

} // namespace
