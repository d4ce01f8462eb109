// An appointment added by cedev, a process of its own, reaches a window of this process that
// watches the appointments database.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "objstore/store.h"
#include "objstore/window_poster.h"
#include "poom/item_store.h"
#include "poom/server.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "winbase.h"
#include "windbase.h"

namespace {

// Guards notes, which record fills and the test searches.
std::mutex lock;
std::condition_variable arrived;
std::vector<CENOTIFICATION> notes;

// Stands in for the window poster. The notification is copied before it is freed, and it is freed
// whatever the message was. While the test sleeps in its wait, only another thread can deliver
// here, hence the lock.
BOOL record(HWND, UINT message, WPARAM, LPARAM lParam) {
    auto* n = reinterpret_cast<CENOTIFICATION*>(lParam);
    if (message == WM_DBNOTIFICATION) {
        std::lock_guard guard(lock);
        notes.push_back(*n);
        arrived.notify_all();
    }
    CeFreeNotification(nullptr, n);
    return TRUE;
}

TEST(CedevChangeTest, CedevAddReachesTheWindowWatchingTheAppointments) {
    std::filesystem::path cedev = std::filesystem::path(DW_BINARY_DIR) / "tools/cedev";
    support::TempDevice device;
    poom::registerServer();
    objstore::setWindowPoster(record);
    ASSERT_TRUE(poom::items::ensureDatabases());
    CEOID appointments = poom::items::databaseOf(poom::ItemKind::Appointment);
    // The window handle is made up; record ignores it, so no real window is needed.
    CENOTIFYREQUEST request{sizeof(CENOTIFYREQUEST), reinterpret_cast<HWND>(0x77), CEDB_EXNOTIFICATION,
                            nullptr, 0};
    CEOID oid = 0;
    // With the oid zero the database is opened by name, and the oid found is written back for the
    // check below.
    HANDLE watched =
        CeOpenDatabaseEx(nullptr, &oid, const_cast<WCHAR*>(u"Appointments Database"), 0, 0, &request);
    ASSERT_NE(watched, INVALID_HANDLE_VALUE);
    EXPECT_EQ(oid, appointments);

    support::RunResult added =
        support::run({cedev.string(), "add", "appointment", "From cedev", "--start", "2024-06-05T10:00"},
                     device.environment());
    ASSERT_EQ(added.exitCode, 0) << added.err;

    std::unique_lock guard(lock);
    // The condition is tested before sleeping, so a notification that came while cedev was still
    // running counts too, and other kinds do not end the wait.
    ASSERT_TRUE(arrived.wait_for(guard, std::chrono::seconds(10), [] {
        return std::any_of(notes.begin(), notes.end(),
                           [](const CENOTIFICATION& n) { return n.uType == DB_CEOID_CREATED; });
    }));
    // The lock is still held: another push_back could move the vector's storage and leave this
    // iterator dangling.
    auto created = std::find_if(notes.begin(), notes.end(),
                                [](const CENOTIFICATION& n) { return n.uType == DB_CEOID_CREATED; });
    EXPECT_EQ(created->oidParent, appointments);
    EXPECT_EQ(std::to_string(created->oid) + "\n", added.out);
    // Released before the teardown, so that a late call of record is not left blocked on it.
    guard.unlock();

    CloseHandle(watched);
    objstore::setWindowPoster(nullptr);
    objstore::Store::detach();
}

} // namespace
