// The sync engine against a real Radicale that stops in the middle of a run: what was done is
// kept, nothing is lost or doubled, and the next run completes.
#include <gtest/gtest.h>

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

} // namespace
