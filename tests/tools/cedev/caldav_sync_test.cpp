// cedev sync with CalDAV accounts against a real Radicale on 127.0.0.1.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/calendar_split.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/radicale_server.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "sync_test.h"

namespace {

namespace fs = std::filesystem;
using sync_test::binary;
using sync_test::lines;
using sync_test::withoutOids;

// Every file's bytes under a directory, one text.
std::string everything(const fs::path& dir) {
    // The order in which the directory is walked is not fixed, so the result is good for searching
    // but not for comparing two directories.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            all += support::readFile(entry.path());
    return all;
}

// Gives a test its own server with one empty calendar, next to the devices that the base class
// supplies. Tests reach the calendar in two ways: through cedev as an account, and directly with
// server.request, which plays another client.
class CalDavSyncTest : public sync_test::SyncTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test has to check again that
    // the server came up.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        calendar = server.makeCalendar("work");
    }
    // The password goes in on standard input, ended by a newline, and not as an argument. The
    // ASSERT leaves just this helper; a test that calls it goes on after a failure.
    void addAccount(const support::TempDevice& on) {
        support::RunResult r = cedev({"sync", "add", "work", calendar, "--user", server.user}, on,
                                     std::string(server.password) + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // The calendar's URL without scheme, host and port, which is the form server.request takes.
    // The tests append item names to it directly, so it has to end in a slash.
    std::string path() const { return calendar.substr(server.origin().size()); }

    support::RadicaleServer server;
    // The full URL, as given to sync add and as shown by sync list.
    std::string calendar;
};

TEST_F(CalDavSyncTest, AWrongPasswordIsReportedAndNothingIsKeptTheRightOneOnlyWhereTheUserReadsIt) {
    // Exit code 1 means that the server was asked and refused; the malformed requests further down
    // end with 2.
    support::RunResult wrong = cedev({"sync", "add", "work", calendar, "--user", "ann"}, device, "not it\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("refused the user name or password (401)"), std::string::npos) << wrong.err;
    // The failed add must leave neither a registered account nor, as checked next, a stored
    // password.
    EXPECT_EQ(cedev({"sync", "list"}, device).out, "");
    EXPECT_FALSE(fs::exists(device.path() / "secrets" / "work"));

    support::RunResult refused =
        cedev({"sync", "add", "work", "http://192.0.2.1/cal/", "--user", "ann"}, device, "x\n");
    // Plain http to this host is turned down as a bad argument, without --allow-http.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("use https:// or --allow-http"), std::string::npos) << refused.err;
    EXPECT_EQ(cedev({"sync", "add", "work", calendar}, device, "x\n").exitCode, 2) << "no --user";
    support::RunResult inUrl =
        cedev({"sync", "add", "work", "https://ann:pw@cal.example.org/ann/", "--user", "ann"}, device, "x\n");
    EXPECT_EQ(inUrl.exitCode, 2);
    EXPECT_NE(inUrl.err.find("never in the URL"), std::string::npos) << inUrl.err;
    // An address in the path is no user in the URL: the server is asked (and has no such calendar).
    support::RunResult mailPath =
        cedev({"sync", "add", "work", server.origin() + "/ann/ann@example.org/", "--user", "ann"}, device,
              std::string(server.password) + "\n");
    // Exit code 1 with a 404 shows that the URL passed the argument checks and the request went
    // out. The @ stands after the host, so it separates no user name.
    EXPECT_EQ(mailPath.exitCode, 1);
    EXPECT_NE(mailPath.err.find("(404)"), std::string::npos) << mailPath.err;

    support::RunResult added = cedev({"sync", "add", "work", calendar, "--user", "ann"}, device,
                                     std::string(server.password) + "\n");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // The columns are name, kind, URL and user. The password is not among them.
    EXPECT_EQ(cedev({"sync", "list"}, device).out, "work\tcaldav\t" + calendar + "\tann\n");
    struct stat st {};
    ASSERT_EQ(::stat((device.path() / "secrets" / "work").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds. The file is readable and writable
    // by its owner alone, and its directory is closed to others in the same way.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((device.path() / "secrets").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Only that file holds it: not the registry, not the sync state, not any output.
    ASSERT_EQ(cedev({"add", "task", "Call back"}, device).exitCode, 0);
    // Synchronizing before the search lets the registry and the sync state be written first; the
    // new task gives the run something to send.
    support::RunResult run = sync(device);
    std::string outside = everything(device.path());
    // Cuts out one copy of the password, the one in the secrets file, found by content because the
    // file can stand anywhere in the joined text. A second copy in some other file would remain
    // and be found below.
    outside.erase(outside.find(support::readFile(device.path() / "secrets" / "work")),
                  std::string(server.password).size());
    EXPECT_EQ(outside.find(server.password), std::string::npos);
    EXPECT_EQ((added.out + added.err + run.out + run.err).find(server.password), std::string::npos);
    EXPECT_NE(run.out.find("work: 0 in, 1 out, 0 deleted, 0 conflicts"), std::string::npos) << run.out;

    // The server's password changed since: reported, and nothing changes on the device.
    std::ofstream(device.path() / "secrets" / "work", std::ios::trunc) << "old password";
    // Something is waiting to be sent, so the run has a reason to talk to the server.
    ASSERT_EQ(cedev({"add", "task", "Pay rent"}, device).exitCode, 0);
    support::RunResult stale = cedev({"sync"}, device);
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.err.find("(401)"), std::string::npos) << stale.err;
    // The account can be removed while its stored password is one the server refuses, and the
    // secrets file goes with it.
    EXPECT_EQ(cedev({"sync", "remove", "work"}, device).exitCode, 0);
    EXPECT_FALSE(fs::exists(device.path() / "secrets" / "work"));
}

// Takes the same items in by two routes, file import on one device and sync on the other, and
// compares what the two devices list.
TEST_F(CalDavSyncTest, FirstSyncOfAServerCalendarListsTheSameDaysAsImportingTheFile) {
    // These 280 items and the five of mixed.ics that the server accepts make up the 285 expected
    // from the first sync.
    support::RunResult generated = support::run({binary("calgen"), "--from", "2024", "--years", "1",
                                                 "--appointments", "200", "--series", "40", "--tasks", "40"});
    ASSERT_EQ(generated.exitCode, 0);
    fs::path mixed = fs::path(DW_SOURCE_DIR) / "tests/platform/poom/data/mixed.ics";
    std::ofstream(files.path() / "generated.ics", std::ios::binary) << generated.out;
    std::vector<std::string> items = support::splitCalendar(generated.out);
    for (std::string& item : support::splitCalendar(support::readFile(mixed)))
        items.push_back(item);
    // The index gives each item its own resource name, so no PUT replaces an earlier one and a
    // stored item answers 201.
    for (std::size_t i = 0; i < items.size(); ++i) {
        support::HttpReply put =
            server.request("PUT", path() + "item-" + std::to_string(i) + ".ics", items[i]);
        // mixed.ics's event without DTSTART is refused by the server; the rest are stored.
        std::size_t event = items[i].find("BEGIN:VEVENT");
        // The search starts at the event, because a VTIMEZONE in front of it has DTSTART lines of
        // its own. A task has no VEVENT and so never counts as lacking a start.
        bool noStart = event != std::string::npos && items[i].find("DTSTART", event) == std::string::npos;
        EXPECT_EQ(put.status, noStart ? 400 : 201) << put.body;
    }
    ASSERT_EQ(cedev({"import", (files.path() / "generated.ics").string(), mixed.string()}, device).exitCode,
              0);
    addAccount(other);
    support::RunResult first = sync(other);
    EXPECT_NE(first.out.find("work: 285 in, 0 out, 0 deleted, 0 conflicts"), std::string::npos) << first.out;
    // Three stretches of 60 days: from New Year, in summer, and across the end of the year into
    // 2025.
    for (const char* range : {"2024-01-01", "2024-06-01", "2024-11-20"})
        EXPECT_EQ(withoutOids(cedev({"day", range, "60"}, device).out),
                  withoutOids(cedev({"day", range, "60"}, other).out))
            << range;
    EXPECT_EQ(withoutOids(cedev({"tasks"}, device).out, true),
              withoutOids(cedev({"tasks"}, other).out, true));
    // A second run has nothing to do: items just fetched are neither fetched again nor sent back
    // as local changes.
    EXPECT_NE(sync(other).out.find("work: 0 in, 0 out, 0 deleted, 0 conflicts"), std::string::npos);
}

// Follows changes through the server to both devices. The counts in the sync reports are exact, so
// an item sent twice or taken for a conflict fails the test even if the final lists agree.
TEST_F(CalDavSyncTest, ChangesMovesAndDeletionsOnEachSideReachTwoDevicesAndAStoppedServerLosesNothing) {
    fs::path mixed = fs::path(DW_SOURCE_DIR) / "tests/platform/poom/data/mixed.ics";
    std::vector<std::string> items = support::splitCalendar(support::readFile(mixed));
    std::string standup, holiday;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string href = path() + "item-" + std::to_string(i) + ".ics";
        // The status is not checked, since one item of mixed.ics is refused, which leaves the five
        // counted below.
        server.request("PUT", href, items[i]);
        if (items[i].find("Stand-up") != std::string::npos)
            standup = href;
        if (items[i].find("Holiday") != std::string::npos)
            holiday = href;
    }
    ASSERT_FALSE(standup.empty());
    addAccount(device);
    addAccount(other);
    EXPECT_NE(sync(device).out.find("work: 5 in"), std::string::npos);
    EXPECT_NE(sync(other).out.find("work: 5 in"), std::string::npos);

    // On the server: one more occurrence moved, one item deleted.
    std::string text;
    for (const std::string& item : items)
        if (item.find("Stand-up") != std::string::npos)
            text = item;
    // The moved occurrence goes in as a second VEVENT before the closing line, with the series'
    // UID and a RECURRENCE-ID that names the original start. The stand-up of 7 June at 09:00
    // thereby moves to 13:00.
    text.insert(text.rfind("END:VCALENDAR"),
                "BEGIN:VEVENT\r\nUID:standup@test\r\nRECURRENCE-ID;TZID=Berlin:20240607T090000\r\n"
                "DTSTART;TZID=Berlin:20240607T130000\r\nDTEND;TZID=Berlin:20240607T131500\r\n"
                "SUMMARY:Stand-up after lunch\r\nEND:VEVENT\r\n");
    // Any 2xx will do, as a server may answer the replacing of an item with 201 or 204.
    EXPECT_EQ(server.request("PUT", standup, text).status / 100, 2);
    EXPECT_EQ(server.request("DELETE", holiday).status, 200);
    // On the device: one item added, one deleted.
    ASSERT_EQ(
        cedev({"add", "appointment", "Dentist", "--start", "2024-06-07T10:00", "--minutes", "30"}, other)
            .exitCode,
        0);
    // The row is recognized by the subject at its end, and the oid is the text before its first
    // tab.
    std::string reportOid;
    for (const std::string& line : lines(cedev({"tasks"}, other).out))
        if (line.ends_with("Write report"))
            reportOid = line.substr(0, line.find('\t'));
    ASSERT_EQ(cedev({"delete", reportOid}, other).exitCode, 0);

    // In comes the changed stand-up, out goes Dentist. The two deletions are Holiday, removed
    // here, and Write report, removed on the server.
    EXPECT_NE(sync(other).out.find("work: 1 in, 1 out, 2 deleted, 0 conflicts"), std::string::npos);
    // The server down: the run fails, and the device's change waits for the next one.
    ASSERT_EQ(cedev({"add", "task", "Renew passport"}, device).exitCode, 0);
    server.stop();
    support::RunResult down = cedev({"sync"}, device);
    EXPECT_EQ(down.exitCode, 1);
    // The message names the account and its URL, so the user can tell which server failed.
    EXPECT_NE(down.err.find("work: " + calendar + ": "), std::string::npos) << down.err;
    // The restarted server has to offer the calendar at the same URL, since the accounts still
    // point there.
    server.start();
    ASSERT_TRUE(server.running());
    // This device last synchronized before all the changes: it gets the stand-up and Dentist,
    // sends the waiting Renew passport and drops Holiday and Write report.
    EXPECT_NE(sync(device).out.find("work: 2 in, 1 out, 2 deleted, 0 conflicts"), std::string::npos);
    // The one item coming in is Renew passport.
    EXPECT_NE(sync(other).out.find("work: 1 in, 0 out"), std::string::npos);
    EXPECT_EQ(listing(device), listing(other));
    // The five days from 3 June end with the 7th, the day of both the moved stand-up and Dentist.
    std::string days = cedev({"day", "2024-06-03", "5"}, device).out;
    EXPECT_NE(days.find("Stand-up after lunch"), std::string::npos) << days;
    EXPECT_NE(days.find("Dentist"), std::string::npos) << days;
    EXPECT_EQ(days.find("Holiday"), std::string::npos) << days;
    EXPECT_NE(cedev({"tasks"}, other).out.find("Renew passport"), std::string::npos);
}

} // namespace
