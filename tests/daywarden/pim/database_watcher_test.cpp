/*
 * Checks that a watcher finds its database by name, taken from the registry or built in, and
 * afterwards recognises that database's object id and no other. The first group of tests makes
 * bare databases by hand, so names and registry values are under its control. The second uses
 * items of the real store and goes from a record to its parent, the id a change notification
 * carries. In both, the database has to exist before open() is called, since open() fails when it
 * finds none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "pim/database_watcher.h"
#include "pim_device.h"
#include "pim_store.h"

namespace {

class DatabaseWatcherTest : public PimDeviceTest {
protected:
    static CEOID createDatabase(const char16_t* name) {
        CEDBASEINFO info;
        std::memset(&info, 0, sizeof(info));
        // The flags tell the system which members of the structure count: the name and the type,
        // which stays 0.
        info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE;
        // At most one character less than the buffer is copied, and the cleared structure supplies
        // the terminating zero.
        std::u16string(name).copy(info.szDbaseName, CEDB_MAXDBASENAMELEN - 1);
        CEGUID volume;
        CREATE_SYSTEMGUID(&volume);
        const CEOID oid = CeCreateDatabaseEx(&volume, &info);
        EXPECT_NE(oid, 0u) << "creating the database";
        return oid;
    }

    static CEOID addRecord(CEOID database) {
        CEGUID volume;
        CREATE_SYSTEMGUID(&volume);
        // A non-zero id opens the database by that id, so no name is passed.
        CEOID oid = database;
        HANDLE handle = CeOpenDatabaseEx(&volume, &oid, nullptr, 0, 0, nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
        CEPROPVAL value{};
        value.propid = 0x4001001F;
        // The property structure takes a non-const pointer, although the text is just read for the
        // write.
        value.val.lpwstr = const_cast<LPWSTR>(u"a record");
        const CEOID record = CeWriteRecordProps(handle, 0, 1, &value);
        CloseHandle(handle);
        EXPECT_NE(record, 0u);
        return record;
    }

    // Must run before the watcher's open() for the name to count. A failed assertion here leaves
    // this helper, not the calling test.
    static void nameDatabase(const char16_t* value, const char16_t* name) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Explorer\\Database", 0, nullptr, 0, 0, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::u16string text = name;
        RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
};

TEST_F(DatabaseWatcherTest, EachWatcherMatchesOnlyItsOwnDatabase) {
    const CEOID appointments = createDatabase(u"Appointments Database");
    const CEOID tasks = createDatabase(u"Tasks Database");
    // The record lives inside the appointments database, which makes it the nearest id that still
    // must not match.
    const CEOID record = addRecord(appointments);

    DatabaseWatcher appointmentWatcher(WatchedDatabase::Appointments);
    DatabaseWatcher taskWatcher(WatchedDatabase::Tasks);
    ASSERT_TRUE(appointmentWatcher.open(0, nullptr));
    ASSERT_TRUE(taskWatcher.open(0, nullptr));
    EXPECT_EQ(appointmentWatcher.databaseOid(), appointments);

    EXPECT_TRUE(appointmentWatcher.matches(appointments));
    EXPECT_FALSE(appointmentWatcher.matches(tasks));
    EXPECT_TRUE(taskWatcher.matches(tasks));
    EXPECT_FALSE(taskWatcher.matches(appointments));
    // A record is not its database, and an unknown object matches nothing.
    EXPECT_FALSE(appointmentWatcher.matches(record));
    EXPECT_FALSE(appointmentWatcher.matches(0));
    EXPECT_FALSE(appointmentWatcher.matches(0x7FFFFFF0));
}

TEST_F(DatabaseWatcherTest, TheRegistryNamesTheWatchedDatabase) {
    const CEOID standard = createDatabase(u"Appointments Database");
    const CEOID other = createDatabase(u"Other Appointments");
    // Both databases exist, so the result shows that the registry value wins over the built-in
    // name.
    nameDatabase(u"AppointmentsDatabase", u"Other Appointments");

    DatabaseWatcher watcher(WatchedDatabase::Appointments);
    ASSERT_TRUE(watcher.open(0, nullptr));
    EXPECT_EQ(watcher.databaseName(), u"Other Appointments");
    EXPECT_TRUE(watcher.matches(other));
    EXPECT_FALSE(watcher.matches(standard));

    // The task watcher's value is missing from the key: it falls back to its built-in name.
    DatabaseWatcher taskWatcher(WatchedDatabase::Tasks);
    // No tasks database was made in this test, so opening fails, yet the name has been settled and
    // can be read.
    EXPECT_FALSE(taskWatcher.open(0, nullptr));
    EXPECT_EQ(taskWatcher.databaseName(), u"Tasks Database");
}

TEST_F(DatabaseWatcherTest, KeepsItsOwnCopyOfTheRequest) {
    createDatabase(u"Tasks Database");
    DatabaseWatcher watcher(WatchedDatabase::Tasks);
    {
        CENOTIFYREQUEST request{};
        request.dwSize = sizeof(request);
        request.dwFlags = CEDB_EXNOTIFICATION;
        request.dwParam = 42;
        ASSERT_TRUE(watcher.open(0, &request));
        // The caller's structure is changed and then goes out of scope; a watcher that kept the
        // pointer would not show 42 below.
        request.dwParam = 0;
    }
    ASSERT_NE(watcher.notifyRequest(), nullptr);
    EXPECT_EQ(watcher.notifyRequest()->dwParam, 42u);
    EXPECT_EQ(watcher.notifyRequest()->dwFlags, static_cast<DWORD>(CEDB_EXNOTIFICATION));
}

TEST_F(DatabaseWatcherTest, AMissingDatabaseIsNotOpen) {
    DatabaseWatcher watcher(WatchedDatabase::Appointments);
    EXPECT_FALSE(watcher.open(0, nullptr));
    EXPECT_FALSE(watcher.isOpen());
    // Zero is no valid object id, and a watcher without a database must not take it for its own.
    EXPECT_FALSE(watcher.matches(0));
}

// The store's own items: a changed record's parent, which its notification carries, is the
// database of its kind.
class StoreDatabaseWatcherTest : public PimStoreTest {
protected:
    static CEOID parentOf(LONG record) {
        CEOIDINFO info;
        std::memset(&info, 0, sizeof(info));
        CEGUID volume;
        CREATE_SYSTEMGUID(&volume);
        EXPECT_TRUE(CeOidGetInfoEx(&volume, static_cast<CEOID>(record), &info));
        // The details of CEOIDINFO are a union, so `infRecord` has meaning only for an object of
        // the record type.
        EXPECT_EQ(info.wObjType, OBJTYPE_RECORD);
        return info.infRecord.oidParent;
    }
};

TEST_F(StoreDatabaseWatcherTest, TheParentOfAStoreItemNamesItsWatcher) {
    DatabaseWatcher appointmentWatcher(WatchedDatabase::Appointments);
    DatabaseWatcher taskWatcher(WatchedDatabase::Tasks);
    // The store makes its databases when it is first used.
    const CEOID appointmentsDatabase = parentOf(addAppointment({.start = day(0, 9)}));
    const CEOID tasksDatabase = parentOf(addTask({.subject = u"Call"}));
    // Opened after the items were added, because before that there may be no database to find.
    ASSERT_TRUE(appointmentWatcher.open(0, nullptr));
    ASSERT_TRUE(taskWatcher.open(0, nullptr));

    EXPECT_TRUE(appointmentWatcher.matches(appointmentsDatabase));
    EXPECT_FALSE(taskWatcher.matches(appointmentsDatabase));
    EXPECT_TRUE(taskWatcher.matches(tasksDatabase));
    EXPECT_FALSE(appointmentWatcher.matches(tasksDatabase));
}

} // namespace
