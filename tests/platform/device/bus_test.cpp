// The device bus between this test program and a second process of the same device.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

#include <gtest/gtest.h>

#include "device/bus.h"
#include "device/device.h"
#include "support/child_process.h"
#include "support/temp_device.h"

namespace {

using device::bus::Bytes;

Bytes bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// An absent answer gets a text of its own, so that it cannot be mistaken for an empty one, which
// gives "".
std::string text(const std::optional<Bytes>& data) {
    return data ? std::string(data->begin(), data->end()) : "<none>";
}

// A peer process: answers a few channels until told to quit.
support::ChildRole peer("bus-peer", [] {
    // open() returns an error text on failure and nothing on success, so a set value ends the peer
    // with code 1.
    if (device::open(std::getenv("DAYWARDEN_DEVICE")))
        return 1;
    // The lock guards notes and quitting. Listeners run while the main body sleeps in wait_for, so
    // both sides touch this state from different threads.
    std::mutex lock;
    std::condition_variable quit;
    bool quitting = false;
    std::string notes;
    using device::bus::listen;
    // The chain stops at the first channel that cannot be registered, and the peer then exits with
    // 2 without printing "ready".
    bool ok =
        listen("echo",
               [](DWORD from, std::span<const std::uint8_t> message) {
                   // The sender's id is put in front, so one answer proves both the payload and
                   // the identity the bus reported.
                   return bytes(std::to_string(from) + ":" + std::string(message.begin(), message.end()));
               }) &&
        listen("note",
               [&](DWORD, std::span<const std::uint8_t> message) {
                   std::lock_guard guard(lock);
                   notes.append(message.begin(), message.end()).append(";");
                   return Bytes();
               }) &&
        listen("notes",
               [&](DWORD, std::span<const std::uint8_t>) {
                   std::lock_guard guard(lock);
                   return bytes(notes);
               }) &&
        listen("slow",
               [](DWORD, std::span<const std::uint8_t>) {
                   // Far longer than the 100 ms the timeout test allows, yet well within the 10 s
                   // it gives the request that follows.
                   usleep(1500 * 1000);
                   return bytes("late");
               }) &&
        listen("die", [](DWORD, std::span<const std::uint8_t>) -> Bytes { _exit(0); }) &&
        listen(
            "ask-back",
            [](DWORD from, std::span<const std::uint8_t>) {
                // Answers with what the asker's own listener says, through a second connection.
                return device::bus::request(from, "parent-echo", bytes("hello"), 2000).value_or(bytes("?"));
            }) &&
        listen("quit", [&](DWORD, std::span<const std::uint8_t>) {
            // The flag is set under the lock, so the change cannot slip in between the main body's
            // check of it and its going to sleep.
            std::lock_guard guard(lock);
            quitting = true;
            quit.notify_all();
            return Bytes();
        });
    if (!ok)
        return 2;
    // Printed after the last channel is registered, because the parent starts sending as soon as
    // it reads this line. The flush is needed since output to a pipe stays in the buffer
    // otherwise.
    printf("ready\n");
    fflush(stdout);
    std::unique_lock guard(lock);
    // The predicate covers a quit that came before the wait began. The limit of 60 seconds ends a
    // peer whose parent did not tell it to quit; it still exits with 0.
    quit.wait_for(guard, std::chrono::seconds(60), [&] { return quitting; });
    // Released before closing, so that a listener still waiting for the lock can finish.
    guard.unlock();
    device::close();
    return 0;
});

class BusTest : public support::DeviceTest {
protected:
    // Returns once the peer has reported its channels registered, so a test can send at once. The
    // environment makes the child open the same device as the fixture.
    support::ChildProcess startPeer() {
        support::ChildProcess child = support::ChildProcess::role("bus-peer", device.environment());
        EXPECT_EQ(child.readLine(), "ready");
        return child;
    }
    static DWORD pidOf(const support::ChildProcess& child) { return static_cast<DWORD>(child.pid()); }
};

TEST_F(BusTest, RequestsPostsAndBroadcastsReachAPeer) {
    support::ChildProcess child = startPeer();
    const DWORD pid = pidOf(child);
    EXPECT_EQ(device::bus::peers(), std::vector<DWORD>{pid});

    EXPECT_EQ(text(device::bus::request(pid, "echo", bytes("ping"), 5000)),
              std::to_string(getpid()) + ":ping");
    EXPECT_EQ(device::bus::request(pid, "no-such-channel", bytes("ping"), 5000), std::nullopt);

    // A large message arrives whole.
    std::string large(3 << 20, 'x');
    // 3 << 20 is 3,145,728 bytes. Lengths are compared instead of contents: the digits of the
    // process id, the colon and the payload.
    EXPECT_EQ(text(device::bus::request(pid, "echo", bytes(large), 10000)).size(),
              std::to_string(getpid()).size() + 1 + large.size());

    EXPECT_TRUE(device::bus::post(pid, "note", bytes("one")));
    device::bus::broadcast("note", bytes("two"));
    // The answer doubles as a check of order: "one" was posted first and "two" broadcast after it,
    // and both must be handled before this request.
    EXPECT_EQ(text(device::bus::request(pid, "notes", {}, 5000)), "one;two;");

    device::bus::post(pid, "quit", {});
    EXPECT_EQ(child.wait().exitCode, 0);
    // The peer has to be waited for first; until it has closed its device it may still be listed.
    EXPECT_TRUE(device::bus::peers().empty());
    EXPECT_FALSE(device::bus::post(pid, "note", bytes("gone")));
}

TEST_F(BusTest, APeerAnswersBackThroughThisProcesssListener) {
    // Registered before the peer is started. While this process waits in request(), the peer asks
    // it back, so the listener has to run even though the calling thread is blocked.
    ASSERT_TRUE(device::bus::listen("parent-echo", [](DWORD from, std::span<const std::uint8_t> message) {
        return bytes("parent got " + std::string(message.begin(), message.end()) + " from " +
                     std::to_string(from));
    }));
    support::ChildProcess child = startPeer();
    // The inner request gives up after 2 seconds and the outer after 5, so a failure on the way
    // back would show as "?" and not as a lost answer.
    EXPECT_EQ(text(device::bus::request(pidOf(child), "ask-back", {}, 5000)),
              "parent got hello from " + std::to_string(child.pid()));
    EXPECT_EQ(device::bus::peers(), std::vector<DWORD>{pidOf(child)}); // not this process itself
    device::bus::post(pidOf(child), "quit", {});
    child.wait();

    // A process's socket lies in the run folder under its process id, which lets the test check
    // that shutdown() takes it away.
    const auto own = device::current()->run() / (std::to_string(getpid()) + ".sock");
    EXPECT_TRUE(std::filesystem::exists(own));
    device::bus::shutdown();
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(BusTest, SlowPeersTimeOutAndTheBusGoesOn) {
    support::ChildProcess child = startPeer();
    const DWORD pid = pidOf(child);
    // The peer is still asleep when this gives up. Its "late" must not turn up later as the answer
    // to the echo request below.
    EXPECT_EQ(device::bus::request(pid, "slow", {}, 100), std::nullopt);
    // The peer answers the next request once its slow handler is done.
    EXPECT_EQ(text(device::bus::request(pid, "echo", bytes("after"), 10000)),
              std::to_string(getpid()) + ":after");
    device::bus::post(pid, "quit", {});
    child.wait();
}

TEST_F(BusTest, APeerDyingMidRequestGivesNoAnswerAndItsSocketIsRemoved) {
    support::ChildProcess dying = startPeer();
    support::ChildProcess killed = startPeer();
    // The handler calls _exit(0), so no answer is sent and device::close() is skipped, which
    // leaves the socket file in place.
    EXPECT_EQ(device::bus::request(pidOf(dying), "die", {}, 30000), std::nullopt);
    dying.wait();
    killed.kill();
    killed.wait();
    // Both left their sockets behind; looking for peers clears them away.
    EXPECT_TRUE(std::filesystem::exists(device::current()->run() / (std::to_string(killed.pid()) + ".sock")));
    EXPECT_TRUE(device::bus::peers().empty());
    EXPECT_TRUE(std::filesystem::is_empty(device::current()->run()));
    // With the socket gone, a request to the dead process ends without an answer.
    EXPECT_EQ(device::bus::request(pidOf(killed), "echo", {}, 1000), std::nullopt);
}

TEST(Bus, WithoutADeviceNothingIsSentOrHeard) {
    // Closes whatever device an earlier test in this program may have left open.
    device::close();
    EXPECT_FALSE(device::bus::listen("echo", [](DWORD, std::span<const std::uint8_t>) { return Bytes(); }));
    EXPECT_TRUE(device::bus::peers().empty());
    EXPECT_EQ(device::bus::request(1, "echo", {}, 100), std::nullopt);
    EXPECT_FALSE(device::bus::post(1, "echo", {}));
}

} // namespace

namespace {

// Socket addresses hold about a hundred bytes; a device deeper than that still has a bus.
TEST(Bus, WorksInADeviceWithALongPath) {
    support::TempDir dir;
    const auto path = dir.path() / std::string(120, 'd') / "device";
    ASSERT_EQ(device::open(path), std::nullopt);
    // Guards the test itself: were the run folder's path shorter, the check below would pass
    // without reaching the long case.
    ASSERT_GT(device::current()->run().string().size(), 110u);
    // The peer is started by hand because the fixture's device has a path of its own; here the
    // long one goes into the environment.
    support::ChildProcess child =
        support::ChildProcess::role("bus-peer", {{"DAYWARDEN_DEVICE", path.string()}});
    ASSERT_EQ(child.readLine(), "ready");
    EXPECT_EQ(text(device::bus::request(static_cast<DWORD>(child.pid()), "echo", bytes("deep"), 5000)),
              std::to_string(getpid()) + ":deep");
    device::bus::post(static_cast<DWORD>(child.pid()), "quit", {});
    EXPECT_EQ(child.wait().exitCode, 0);
    device::close();
}

} // namespace
