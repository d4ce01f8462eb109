// The daywarden executable headless with a CalDAV account on a temporary device: a failed sync
// run at start is shown on the screen in plain words (the server gone, a wrong password), and
// closing the program while the server keeps a request waiting ends it at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/device.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/radicale_server.h"
#include "support/stalling_proxy.h"
#include "support/temp_dir.h"
#include "sync/credentials.h"
#include "sync/sync_state.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ProgramSync : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); // the password in the device's file, not a keyring
        ASSERT_TRUE(fs::exists(program())) << "build the daywarden target first: " << program();
        ASSERT_TRUE(server.running());
        calendar = server.makeCalendar("work");
    }
    static std::string program() { return std::string(DW_BINARY_DIR) + "/daywarden/daywarden"; }
    fs::path file(const std::string& name) const { return work.path() / name; }

    // A device with the account "work" at `url`, its password kept as a user's would be.
    void makeDevice(const std::string& url, const std::string& password) {
        fs::remove_all(device);
        ASSERT_FALSE(device::open(device));
        device::close();
        std::string error;
        std::unique_ptr<calsync::SyncState> state = calsync::SyncState::open(device, error);
        ASSERT_TRUE(state) << error;
        calsync::Account account;
        account.name = "work";
        account.kind = calsync::AccountKind::CalDav;
        account.url = url;
        account.user = server.user;
        ASSERT_TRUE(state->addAccount(account));
        calsync::SecretPlace place;
        ASSERT_TRUE(calsync::storePassword(device, "work", password, place, error)) << error;
    }
    std::vector<std::string> programWith(const std::vector<std::string>& more) const {
        std::vector<std::string> argv = {program(),       "--headless", "--device",
                                         device.string(), "--clock",    "2026-12-22T09:00"};
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    }

    support::TempDir work;
    fs::path device = work.path() / "device";
    support::RadicaleServer server;
    std::string calendar;
};

TEST_F(ProgramSync, AFailedRunAtStartIsShownOnTheScreenInPlainWords) {
    struct Case {
        const char* what;
        bool serverDown;
        const char* password;
        const char* shown;
    };
    for (const Case& c : {
             Case{"the server gone", true, server.password, "Could not reach the server of the account"},
             Case{"a wrong password", false, "wrong horse", "refused the user name or password"},
         }) {
        SCOPED_TRACE(c.what);
        makeDevice(calendar, c.password);
        if (c.serverDown)
            server.stop();
        // idle waits for the run at start and the box it leaves; the program then closes with the
        // box still up.
        std::ofstream(file("script.txt")) << "idle\ndump " << file("dump.txt").string() << "\n";
        std::vector<std::string> argv = {"/usr/bin/timeout", "-s", "KILL", "60"};
        for (const std::string& a : programWith({"--script", file("script.txt").string()}))
            argv.push_back(a);
        support::RunResult result = support::run(argv);
        if (c.serverDown)
            server.start();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string dump = support::readFile(file("dump.txt"));
        EXPECT_NE(dump.find(c.shown), std::string::npos) << dump;
        EXPECT_NE(dump.find("account \"work\""), std::string::npos) << "the box names the account\n" << dump;
        // The dump lists the windows from the front: the box is over the program's window, also
        // when it came before the program's window was up.
        EXPECT_LT(dump.find("Dialog id=0 text=\"Sync\""), dump.find("DAYWARDEN id=0")) << dump;
        EXPECT_NE(result.err.find("the sync of 'work' failed"), std::string::npos) << result.err;
    }
}

TEST_F(ProgramSync, ClosingWhileTheServerKeepsARequestWaitingEndsTheProgramAtOnce) {
    support::StallingProxy proxy(server.origin());
    makeDevice(proxy.origin() + calendar.substr(server.origin().size()), server.password);
    proxy.hold(true);
    support::ChildProcess daywarden(programWith({}));
    ASSERT_TRUE(daywarden.started());
    ASSERT_TRUE(proxy.waitForHeldRequest(60s)) << "the run at start reached the server";
    auto closing = std::chrono::steady_clock::now();
    ::kill(daywarden.pid(), SIGTERM);
    support::RunResult result = daywarden.wait();
    // The request's own limits are 30 s without a byte and 120 s in all.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 10s) << "closing waited for the server";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("failed"), std::string::npos) << "a run given up on closing is no failure\n"
                                                            << result.err;
}

} // namespace
