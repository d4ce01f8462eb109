// The background sync's worker on a temporary device with a vdir account: it runs at start and
// after a change in the store, and a failing account is reported once and retried until it works.
#include <atomic>
#include <fstream>

#include <gtest/gtest.h>

#include "poom/item_store.h"
#include "poom/server.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "sync/background_sync.h"
#include "sync/sync_state.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class BackgroundSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        poom::registerServer();
        fs::create_directory(vdir);
        std::string error;
        std::unique_ptr<calsync::SyncState> state = calsync::SyncState::open(device.path(), error);
        ASSERT_TRUE(state) << error;
        calsync::Account account;
        account.name = "shared";
        account.url = vdir.string();
        ASSERT_TRUE(state->addAccount(account));
        // Short waits, so that the states the tests wait for come at once.
        settings.interval = 1h;
        settings.afterChange = 0ms;
        settings.firstRetry = 1ms;
        settings.longestRetry = 4ms;
        settings.storeCheck = 5ms;
    }
    void add(const char16_t* subject) {
        poom::AppointmentData a;
        a.subject = subject;
        a.start = *poom::secondsFromCivil({2024, 6, 5, 10, 0, 0});
        a.end = a.start + 1800;
        ASSERT_TRUE(poom::items::saveItem(a));
    }
    std::size_t files() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(vdir))
            n += entry.path().extension() == ".ics";
        return n;
    }

    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::TempDir dir;
    fs::path vdir = dir.path() / "calendar";
    calsync::BackgroundSettings settings;
};

TEST_F(BackgroundSyncTest, RunsAtStartAndAfterAChangeInTheStore) {
    add(u"Dentist");
    calsync::BackgroundSync sync(device.path(), settings, nullptr);
    ASSERT_TRUE(sync.waitForRuns(1, 20s));
    EXPECT_EQ(files(), 1u);
    int before = sync.runs();
    add(u"Plumber");
    ASSERT_TRUE(sync.waitForRuns(before + 1, 20s));
    EXPECT_EQ(files(), 2u);
}

TEST_F(BackgroundSyncTest, AFailingAccountIsReportedOnceRetriedAndItsChangesWait) {
    add(u"Dentist");
    fs::remove(vdir);
    std::atomic<int> reports{0};
    std::string message;
    std::mutex lock;
    calsync::BackgroundSync sync(device.path(), settings,
                                 [&](const std::string& account, const std::string& what) {
                                     std::lock_guard guard(lock);
                                     ++reports;
                                     message = account + ": " + what;
                                 });
    ASSERT_TRUE(sync.waitForRuns(5, 20s));
    EXPECT_EQ(reports, 1);
    {
        std::lock_guard guard(lock);
        EXPECT_NE(message.find("shared: " + vdir.string() + ": not a directory"), std::string::npos)
            << message;
    }
    fs::create_directory(vdir);
    // A run that began before the folder was back may still fail; the one after it works.
    for (int i = 0; i < 3 && files() == 0; ++i)
        ASSERT_TRUE(sync.waitForRuns(sync.runs() + 1, 20s));
    EXPECT_EQ(files(), 1u) << "the change waited for the account to work again";
    EXPECT_EQ(reports, 1);
}

} // namespace
