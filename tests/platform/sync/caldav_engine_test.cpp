// The sync engine against a real Radicale that stops in the middle of a run: what was done is
// kept, nothing is lost or doubled, and the next run completes. A run with nothing changed ends
// after the server's stamp, and a change on the server right after it is still found.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "objstore/store.h"
#include "poom/item_store.h"
#include "poom/server.h"
#include "support/radicale_server.h"
#include "support/temp_device.h"
#include "sync/caldav_remote.h"
#include "sync/sync_engine.h"

namespace {

// Stops the server for real once `writes` items were written through it.
class StoppingRemote : public calsync::CalDavRemote {
public:
    StoppingRemote(support::RadicaleServer& server, const std::string& url, int writes)
        : CalDavRemote(url, server.user, server.password, false), server_(server), left_(writes) {}
    calsync::WriteResult put(const std::string& href, const std::string& text, const std::string& ifMatch,
                             std::string& etag, std::string& error) override {
        if (left_-- == 0)
            server_.stop();
        return CalDavRemote::put(href, text, ifMatch, etag, error);
    }

private:
    support::RadicaleServer& server_;
    int left_;
};

TEST(CalDavEngineTest, TheServerStoppedInTheMiddleOfARunLosesNothingAndTheNextRunCompletes) {
    poom::registerServer();
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::RadicaleServer server;
    ASSERT_TRUE(server.running());
    std::string url = server.makeCalendar("work");
    std::string error;
    std::unique_ptr<calsync::SyncState> state = calsync::SyncState::open(device.path(), error);
    ASSERT_TRUE(state) << error;
    calsync::Account account;
    account.name = "work";
    account.kind = calsync::AccountKind::CalDav;
    account.url = url;
    account.user = server.user;
    ASSERT_TRUE(state->addAccount(account));
    for (int i = 0; i < 6; ++i) {
        poom::AppointmentData a;
        a.subject = u"Item " + std::u16string(1, static_cast<char16_t>(u'0' + i));
        a.start = *poom::secondsFromCivil({2024, 6, 3 + i, 10, 0, 0});
        a.end = a.start + 1800;
        ASSERT_TRUE(poom::items::saveItem(a));
    }
    calsync::SyncOptions options;
    calsync::SyncSummary broken;
    StoppingRemote stopping(server, url, 3);
    EXPECT_FALSE(calsync::syncAccount(*state, account, stopping, options, broken, error));
    EXPECT_EQ(broken.out, 3);
    EXPECT_NE(error.find(url), std::string::npos) << error;

    server.start();
    ASSERT_TRUE(server.running());
    calsync::CalDavRemote remote(url, server.user, server.password, false);
    calsync::SyncSummary next;
    ASSERT_TRUE(calsync::syncAccount(*state, account, remote, options, next, error)) << error;
    EXPECT_EQ(next.out, 3);
    EXPECT_EQ(next.in, 0) << "the items the broken run wrote were recorded, not taken back as new";
    // Each item is on the server once.
    std::map<std::string, std::string> etags;
    std::string token;
    ASSERT_TRUE(remote.list(etags, token, error)) << error;
    EXPECT_EQ(etags.size(), 6u);
    calsync::SyncSummary quiet;
    ASSERT_TRUE(calsync::syncAccount(*state, account, remote, options, quiet, error)) << error;
    EXPECT_EQ(quiet.in + quiet.out + quiet.deleted + quiet.conflicts, 0);
}

// Counts the listings a run asks for.
class CountingRemote : public calsync::CalDavRemote {
public:
    CountingRemote(support::RadicaleServer& server, const std::string& url)
        : CalDavRemote(url, server.user, server.password, false) {}
    bool list(std::map<std::string, std::string>& etags, std::string& token, std::string& error) override {
        ++lists;
        return CalDavRemote::list(etags, token, error);
    }
    int lists = 0;
};

TEST(CalDavEngineTest, ARunWithNothingChangedEndsAtTheStampAndAChangeOnTheServerRightAfterIsFound) {
    poom::registerServer();
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::RadicaleServer server;
    ASSERT_TRUE(server.running());
    std::string url = server.makeCalendar("work");
    std::string path = url.substr(server.origin().size());
    std::string error;
    std::unique_ptr<calsync::SyncState> state = calsync::SyncState::open(device.path(), error);
    ASSERT_TRUE(state) << error;
    calsync::Account account;
    account.name = "work";
    account.kind = calsync::AccountKind::CalDav;
    account.url = url;
    account.user = server.user;
    ASSERT_TRUE(state->addAccount(account));
    for (int i = 0; i < 3; ++i) {
        poom::AppointmentData a;
        a.subject = u"Item " + std::u16string(1, static_cast<char16_t>(u'0' + i));
        a.start = *poom::secondsFromCivil({2024, 6, 3 + i, 10, 0, 0});
        a.end = a.start + 1800;
        ASSERT_TRUE(poom::items::saveItem(a));
    }
    CountingRemote remote(server, url);
    auto sync = [&] {
        calsync::SyncSummary summary;
        remote.lists = 0;
        EXPECT_TRUE(calsync::syncAccount(*state, account, remote, calsync::SyncOptions{}, summary, error))
            << error;
        return summary;
    };
    // The stamp is the last change's second; it stands for the state once the server's clock is past
    // that second (a state of the server's, looked at until it holds).
    auto settled = [&] {
        for (int i = 0; i < 100 && remote.stamp().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !remote.stamp().empty();
    };
    ASSERT_EQ(sync().out, 3);
    std::map<std::string, std::string> etags;
    std::string token;
    ASSERT_TRUE(remote.list(etags, token, error)) << error;
    ASSERT_EQ(etags.size(), 3u);
    std::string first = etags.begin()->first, second = std::next(etags.begin())->first;

    struct Case {
        const char* what;
        std::function<void()> change;
        int in, deleted;
    };
    const Case cases[] = {
        {"an item changed",
         [&] {
             std::string text = server.request("GET", first).body;
             text = std::regex_replace(text, std::regex("SUMMARY:[^\r\n]*"), "SUMMARY:Changed");
             EXPECT_EQ(server.request("PUT", first, text).status / 100, 2);
         },
         1, 0},
        {"an item deleted", [&] { EXPECT_EQ(server.request("DELETE", second).status / 100, 2); }, 0, 1},
        {"an item made",
         [&] {
             std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                                "UID:new@test\r\nDTSTAMP:20240601T000000Z\r\nDTSTART:20240610T100000\r\n"
                                "DTEND:20240610T110000\r\nSUMMARY:New\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
             EXPECT_EQ(server.request("PUT", path + "new.ics", text).status / 100, 2);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(settled());
        sync(); // lists, and keeps the stamp it took before
        calsync::SyncSummary quiet = sync();
        EXPECT_EQ(remote.lists, 0) << "nothing changed: the stamp said so";
        EXPECT_EQ(quiet.in + quiet.out + quiet.deleted + quiet.conflicts, 0);
        // At once, likely within the second of the stamp's listing.
        c.change();
        calsync::SyncSummary next = sync();
        EXPECT_EQ(remote.lists, 1) << "the stamp moved with the change";
        EXPECT_EQ(next.in, c.in);
        EXPECT_EQ(next.deleted, c.deleted);
    }
    // A change on the device is a run of its own, whatever the server's stamp says.
    ASSERT_TRUE(settled());
    sync();
    poom::AppointmentData a;
    a.subject = u"Made here";
    a.start = *poom::secondsFromCivil({2024, 6, 12, 10, 0, 0});
    a.end = a.start + 1800;
    ASSERT_TRUE(poom::items::saveItem(a));
    EXPECT_EQ(sync().out, 1);
}

} // namespace
