// The background sync's worker on a temporary device with a vdir account: it runs at start and
// after a change in the store, and a failing account is reported once and retried until it works.
// With a CalDAV account whose server hangs, ending the worker gives the run up at once and loses
// nothing.
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "poom/item_store.h"
#include "poom/server.h"
#include "support/radicale_server.h"
#include "support/stalling_proxy.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "sync/background_sync.h"
#include "sync/caldav_remote.h"
#include "sync/credentials.h"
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
    std::atomic<int> reports{0}, recoveries{0};
    std::string message;
    std::mutex lock;
    calsync::BackgroundSync sync(
        device.path(), settings,
        [&](const calsync::Account& account, calsync::Failure, const std::string& what) {
            std::lock_guard guard(lock);
            ++reports;
            message = account.name + ": " + what;
        },
        [&](const std::string& account) {
            EXPECT_EQ(account, "shared");
            ++recoveries;
        });
    ASSERT_TRUE(sync.waitForRuns(5, 20s));
    EXPECT_EQ(reports, 1);
    {
        std::lock_guard guard(lock);
        EXPECT_NE(message.find("shared: " + vdir.string() + ": not a directory"), std::string::npos)
            << message;
    }
    // Until `done` holds, each look after a run ended (a run that ends between the count and the
    // look is not waited for again).
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5; ++i) {
            int runs = sync.runs();
            if (done())
                return true;
            if (!sync.waitForRuns(runs + 1, 20s))
                return done();
        }
        return done();
    };
    fs::create_directory(vdir);
    // A run that began before the folder was back may still fail; the one after it works.
    ASSERT_TRUE(until([&] { return recoveries > 0; })) << "the run that worked again ended the streak";
    EXPECT_EQ(files(), 1u) << "the change waited for the account to work again";
    EXPECT_EQ(reports, 1);

    // A failure after a run that worked is a streak of its own, reported again.
    fs::remove_all(vdir);
    sync.kick();
    ASSERT_TRUE(until([&] { return reports > 1; }));
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(recoveries, 1);
}

TEST(BackgroundSyncStopTest, EndingTheWorkerGivesUpARunTheServerKeepsWaitingAndLosesNothing) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); // the password in the device's file, not a keyring
    poom::registerServer();
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::RadicaleServer server;
    ASSERT_TRUE(server.running());
    std::string calendar = server.makeCalendar("work");
    support::StallingProxy proxy(server.origin());
    std::string error;
    {
        std::unique_ptr<calsync::SyncState> state = calsync::SyncState::open(device.path(), error);
        ASSERT_TRUE(state) << error;
        calsync::Account account;
        account.name = "work";
        account.kind = calsync::AccountKind::CalDav;
        account.url = proxy.origin() + calendar.substr(server.origin().size());
        account.user = server.user;
        ASSERT_TRUE(state->addAccount(account));
        calsync::SecretPlace place;
        ASSERT_TRUE(calsync::storePassword(device.path(), "work", server.password, place, error)) << error;
    }
    calsync::BackgroundSettings settings;
    settings.interval = 1h;
    settings.afterChange = 0ms;
    settings.storeCheck = 5ms;
    std::atomic<int> reports{0};
    auto countReports = [&](const calsync::Account&, calsync::Failure, const std::string&) { ++reports; };
    auto saveItem = [](const char16_t* subject) {
        poom::AppointmentData a;
        a.subject = subject;
        a.start = *poom::secondsFromCivil({2024, 6, 5, 10, 0, 0});
        a.end = a.start + 1800;
        return poom::items::saveItem(a);
    };
    auto itemsOnServer = [&] {
        calsync::CalDavRemote remote(calendar, server.user, server.password, false);
        std::map<std::string, std::string> etags;
        std::string token, fault;
        EXPECT_TRUE(remote.list(etags, token, fault)) << fault;
        return etags.size();
    };

    ASSERT_TRUE(saveItem(u"Dentist"));
    {
        calsync::BackgroundSync sync(device.path(), settings, countReports);
        ASSERT_TRUE(sync.waitForRuns(1, 60s));
    }
    ASSERT_EQ(itemsOnServer(), 1u);

    // The server takes the next run's first request and never answers; the request's own limits
    // are 30 s without a byte and 120 s in all.
    proxy.hold(true);
    ASSERT_TRUE(saveItem(u"Plumber"));
    auto sync = std::make_unique<calsync::BackgroundSync>(device.path(), settings, countReports);
    ASSERT_TRUE(proxy.waitForHeldRequest(60s));
    auto closing = std::chrono::steady_clock::now();
    sync.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 10s) << "the worker waited for the server";
    EXPECT_EQ(reports, 0) << "a run given up on closing is no failure to report";

    proxy.hold(false);
    sync = std::make_unique<calsync::BackgroundSync>(device.path(), settings, countReports);
    ASSERT_TRUE(sync->waitForRuns(1, 60s));
    sync.reset();
    EXPECT_EQ(itemsOnServer(), 2u) << "the change made before the broken run went out with the next";
    EXPECT_EQ(reports, 0);
}

} // namespace
