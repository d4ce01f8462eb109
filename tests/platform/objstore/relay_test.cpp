// Changes committed by another process of the device reach this process's watching windows.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "device/device.h"
#include "objstore/store.h"
#include "objstore/window_poster.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "winbase.h"
#include "windbase.h"

namespace {

constexpr CEPROPID nameProperty = 0x4001001F;

// The second process: writes one record to "Shared" on the device of its environment and prints
// the record's oid.
support::ChildRole writer("objstore-writer", [] {
    // open returns something true on failure. Each step has its own exit code, 3 for the device, 4
    // for the database and 5 for the write, so the parent can tell which one failed.
    if (device::open(device::locate()))
        return 3;
    CEOID oid = 0;
    HANDLE db = CeOpenDatabaseEx(nullptr, &oid, const_cast<WCHAR*>(u"Shared"), 0, 0, nullptr);
    if (db == INVALID_HANDLE_VALUE)
        return 4;
    CEPROPVAL value{};
    value.propid = nameProperty;
    value.val.lpwstr = const_cast<WCHAR*>(u"from the other process");
    CEOID record = CeWriteRecordProps(db, 0, 1, &value);
    CloseHandle(db);
    // endl flushes the line, which the parent reads as the record's oid.
    std::cout << record << std::endl;
    device::close();
    return record ? 0 : 5;
});

// Filled on the delivering thread and read by the test; lock guards notes, and arrived wakes the
// waiting test.
struct Inbox {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::pair<HWND, CENOTIFICATION>> notes;
};
Inbox inbox;

// The bus thread delivers, so the recorder locks.
BOOL recordPost(HWND window, UINT message, WPARAM, LPARAM lParam) {
    auto* n = reinterpret_cast<CENOTIFICATION*>(lParam);
    if (message == WM_DBNOTIFICATION) {
        std::lock_guard guard(inbox.lock);
        inbox.notes.emplace_back(window, *n);
        inbox.arrived.notify_all();
    }
    // Freed for other messages too, and only after the copy above has been made.
    CeFreeNotification(nullptr, n);
    return TRUE;
}

TEST(ChangeRelayTest, AnotherProcessesRecordReachesTheWatchingWindowWithItsDatabase) {
    support::TempDevice device;
    ASSERT_TRUE(device.isOpen());
    objstore::setWindowPoster(recordPost);

    // The store of the open device is attached on first use.
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    std::u16string(u"Shared").copy(info.szDbaseName, CEDB_MAXDBASENAMELEN - 1);
    CEOID database = CeCreateDatabaseEx(nullptr, &info);
    ASSERT_NE(database, 0u);
    EXPECT_EQ(objstore::Store::path(), device.path() / "store.db");

    HWND window = reinterpret_cast<HWND>(0x5150);
    // The 9 is returned in dwParam and shows that the notification answers this request.
    CENOTIFYREQUEST request{sizeof(CENOTIFYREQUEST), window, CEDB_EXNOTIFICATION, nullptr, 9};
    CEOID opened = 0;
    HANDLE watched = CeOpenDatabaseEx(nullptr, &opened, const_cast<WCHAR*>(u"Shared"), 0, 0, &request);
    ASSERT_NE(watched, INVALID_HANDLE_VALUE);

    // Started only once the watching handle is open, since the record must be written while
    // someone watches.
    support::ChildProcess child = support::ChildProcess::role("objstore-writer", device.environment());
    std::optional<std::string> line = child.readLine();
    support::RunResult result = child.wait();
    // Checked before the oid is parsed, so a child that failed is reported with its own error
    // output.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(line);
    CEOID record = static_cast<CEOID>(std::stoul(*line));

    std::unique_lock guard(inbox.lock);
    // The condition is tested before waiting, so a notification that came in while the child was
    // still running is not missed. Ten seconds is the limit for a delivery that never comes.
    ASSERT_TRUE(inbox.arrived.wait_for(guard, std::chrono::seconds(10), [] { return !inbox.notes.empty(); }));
    auto [to, note] = inbox.notes.front();
    EXPECT_EQ(to, window);
    EXPECT_EQ(note.uType, static_cast<UINT>(DB_CEOID_CREATED));
    EXPECT_EQ(note.oid, record);
    EXPECT_EQ(note.oidParent, database);
    EXPECT_EQ(note.dwParam, 9u);
    // Released before the handle is closed, so that a delivery still under way can take the lock
    // in recordPost and finish.
    guard.unlock();

    CloseHandle(watched);
    // The recorder is removed after the watching handle is closed and before the store is
    // detached.
    objstore::setWindowPoster(nullptr);
    objstore::Store::detach();
}

} // namespace
