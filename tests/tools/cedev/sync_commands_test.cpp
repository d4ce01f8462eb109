// cedev sync with vdir accounts: devices and khal sharing one directory of .ics files.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/calendar_split.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "sync_test.h"

namespace {

namespace fs = std::filesystem;
using sync_test::binary;
using sync_test::lines;
using sync_test::withoutOids;

// A program of the host, found on the PATH.
std::string onPath(const char* name) {
    // Without a PATH only /usr/bin is searched. Empty entries are skipped, and the first directory
    // that has an entry of this name wins; whether it can be executed is not tested.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / name))
            return (fs::path(dir) / name).string();
    // When nothing was found the bare name is returned, so the caller still has something to run
    // and sees the failure in its result.
    return name;
}

// The text's items as files of a vdir, item-N.ics.
void splitIntoVdir(const std::string& text, const fs::path& vdir) {
    // Numbering starts at 0 on each call, so a second call on the same directory would overwrite
    // the first call's files.
    std::vector<std::string> files = support::splitCalendar(text);
    for (std::size_t i = 0; i < files.size(); ++i)
        std::ofstream(vdir / ("item-" + std::to_string(i) + ".ics"), std::ios::binary) << files[i];
}

// Adds to the shared sync fixture one directory that the accounts of several devices can point to.
// The directory stands for the server: tests change its files directly to play the other side.
class SyncCommandsTest : public sync_test::SyncTest {
protected:
    // The account is always called "shared", which is why the expected reports start with
    // "shared:". A failed ASSERT leaves only this helper, not the test that called it.
    void addAccount(const support::TempDevice& on) {
        support::RunResult r = cedev({"sync", "add", "shared", vdir().string()}, on);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    fs::path vdir() const { return files.path() / "calendar"; }
    // directory_iterator gives no fixed order. Sorting makes front() name the same file on
    // repeated calls as long as the directory's names do not change.
    std::vector<fs::path> vdirFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(vdir()))
            out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Returns the first match in name order, or an empty path if no file contains the text.
    // Callers test for empty(), both to guard a later read and to show that an item is gone.
    fs::path fileHolding(const std::string& text) const {
        for (const fs::path& path : vdirFiles())
            if (support::readFile(path).find(text) != std::string::npos)
                return path;
        return {};
    }

    support::Environment berlin{{"TZ", "Europe/Berlin"}};

    // The directory must exist before addAccount runs, because "sync add" refuses a path that is
    // not a directory.
    void SetUp() override { fs::create_directory(vdir()); }
};

TEST_F(SyncCommandsTest, AccountsAreAddedListedAndRemovedAndBadCallsTouchNothing) {
    support::TempDir empty;
    fs::path untouched = empty.path() / "device";
    // Most cases use the existing vdir, so that only the fault under test is left to complain
    // about. The name "list" is refused because "sync list" already has a meaning.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"sync", "add", "work"}, "NAME and URL"},
        {{"sync", "add", "wo rk", vdir().string()}, "not an account name"},
        {{"sync", "add", "list", vdir().string()}, "is a sync command"},
        {{"sync", "add", "work", "/no/such/dir"}, "not a directory"},
        {{"sync", "add", "work", "ftp://host/cal"}, "neither a directory"},
        {{"sync", "add", "work", vdir().string(), "--user"}, "--user"},
        {{"sync", "remove"}, "NAME is needed"},
        {{"sync", "list", "x"}, "no arguments"},
        {{"sync", "a", "b"}, "too many"},
    };
    for (const Case& c : cases) {
        // As the device path does not exist yet, a command that touched it before checking its
        // arguments would show up in the check after the loop.
        std::vector<std::string> args = {binary("cedev"), "--device", untouched.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        support::RunResult result = support::run(args);
        EXPECT_EQ(result.exitCode, 2) << c.args[1] << " " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(untouched));

    addAccount(device);
    // The arguments are well formed, but the name is already taken. Such failures give 1, while a
    // bad command line gives 2.
    EXPECT_EQ(cedev({"sync", "add", "shared", vdir().string()}, device).exitCode, 1);
    EXPECT_EQ(cedev({"sync", "list"}, device).out, "shared\tvdir\t" + vdir().string() + "\n");
    EXPECT_EQ(cedev({"sync", "nobody"}, device).exitCode, 1);
    EXPECT_EQ(cedev({"sync", "remove", "shared"}, device).exitCode, 0);
    EXPECT_EQ(cedev({"sync", "list"}, device).out, "");
    EXPECT_EQ(cedev({"sync", "remove", "shared"}, device).exitCode, 1);
    // With no account left, a plain sync is an error and not a run that had nothing to do.
    support::RunResult none = cedev({"sync"}, device);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no accounts"), std::string::npos) << none.err;
}

TEST_F(SyncCommandsTest, FirstSyncListsTheSameDaysAsImportingTheFile) {
    // Makes 200 + 40 + 40 = 280 items. mixed.ics adds 5 that can be imported and 1 without a
    // DTSTART, which gives the 286 files looked at and the 285 items taken in that are expected
    // below.
    support::RunResult generated = support::run({binary("calgen"), "--from", "2024", "--years", "1",
                                                 "--appointments", "200", "--series", "40", "--tasks", "40"});
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    fs::path mixed = fs::path(DW_SOURCE_DIR) / "tests/platform/poom/data/mixed.ics";
    // The same text is kept as one file for the import and split up for the sync, so both devices
    // are given the same items by different routes.
    std::ofstream(files.path() / "generated.ics", std::ios::binary) << generated.out;
    splitIntoVdir(generated.out, vdir());
    // This is the parent of the vdir. Splitting straight into the vdir would start again at
    // item-0.ics and overwrite the generated files.
    splitIntoVdir(support::readFile(mixed), vdir() / "..");
    // mixed.ics's items join the vdir under names of their own.
    for (const auto& entry : fs::directory_iterator(files.path()))
        if (entry.path().filename().string().starts_with("item-"))
            fs::rename(entry.path(), vdir() / ("mixed-" + entry.path().filename().string()));

    ASSERT_EQ(cedev({"import", (files.path() / "generated.ics").string(), mixed.string()}, device).exitCode,
              0);
    addAccount(other);
    support::RunResult first = cedev({"sync"}, other);
    // One file that cannot be read is reported on stderr but does not make the sync fail.
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("no DTSTART"), std::string::npos) << first.err;
    EXPECT_NE(first.out.find("shared: 285 in, 0 out, 0 deleted, 0 conflicts"), std::string::npos)
        << first.out;
    EXPECT_NE(first.err.find("286 of 286 in"), std::string::npos) << "progress of a long run: " << first.err;
    // Each range covers 60 days. The first ends on 2024-02-29, and the last runs to 2025-01-18, so
    // series that go on past the end of the generated year are compared as well.
    for (const char* range : {"2024-01-01", "2024-06-01", "2024-11-20"}) {
        EXPECT_EQ(withoutOids(cedev({"day", range, "60"}, device).out),
                  withoutOids(cedev({"day", range, "60"}, other).out))
            << range;
    }
    EXPECT_EQ(withoutOids(cedev({"tasks"}, device).out, true),
              withoutOids(cedev({"tasks"}, other).out, true));
    // Nothing changed: the next run moves nothing, and the files are as the server wrote them.
    std::string before = support::readFile(vdirFiles().front());
    EXPECT_NE(sync(other).out.find("shared: 0 in, 0 out, 0 deleted, 0 conflicts"), std::string::npos);
    EXPECT_EQ(support::readFile(vdirFiles().front()), before);
}

TEST_F(SyncCommandsTest, TwoDevicesOnOneVdirConvergeOnChangesAndDeletions) {
    fs::path mixed = fs::path(DW_SOURCE_DIR) / "tests/platform/poom/data/mixed.ics";
    cedev({"import", mixed.string()}, device);
    addAccount(device);
    addAccount(other);
    // The five are the 3 appointments and 2 tasks of mixed.ics. The first device sends them out
    // and the second takes them in, so both start the changes below from the same state.
    EXPECT_NE(sync(device).out.find("shared: 0 in, 5 out"), std::string::npos);
    EXPECT_NE(sync(other).out.find("shared: 5 in, 0 out"), std::string::npos);
    EXPECT_EQ(listing(device), listing(other));

    // The server's side: one item changed, one deleted.
    fs::path holiday = fileHolding("SUMMARY:Holiday"), call = fileHolding("Call");
    // Without these checks a missing file would give an empty path, and the edit and the removal
    // below would work on nothing.
    ASSERT_FALSE(holiday.empty());
    ASSERT_FALSE(call.empty());
    std::string text = support::readFile(holiday);
    // 15 is the length of "SUMMARY:Holiday", 8 characters up to the colon and 7 after it, so only
    // the subject changes and the UID stays the same.
    text.replace(text.find("SUMMARY:Holiday"), 15, "SUMMARY:Long weekend");
    // The stream is a temporary and closes with the statement, so the new text is on disk before
    // the sync reads it.
    std::ofstream(holiday, std::ios::binary | std::ios::trunc) << text;
    fs::remove(call);
    // A device's side: one item added, one deleted.
    ASSERT_EQ(
        cedev({"add", "appointment", "Dentist", "--start", "2024-06-07T10:00", "--minutes", "30"}, other)
            .exitCode,
        0);
    // The oid has to come from this device's own list, since each store gives its own. It is the
    // text before the first tab.
    std::string reportOid;
    for (const std::string& line : lines(cedev({"tasks"}, other).out))
        if (line.ends_with("Write report"))
            reportOid = line.substr(0, line.find('\t'));
    ASSERT_EQ(cedev({"delete", reportOid}, other).exitCode, 0);

    // In is the renamed holiday and out is Dentist. The two deletions go opposite ways: Call
    // leaves the device and Write report leaves the vdir. Each item was changed on one side only,
    // so there is no conflict.
    EXPECT_NE(sync(other).out.find("shared: 1 in, 1 out, 2 deleted, 0 conflicts"), std::string::npos);
    // This device made no changes, so everything comes towards it: the holiday and Dentist in,
    // Call and Write report deleted.
    EXPECT_NE(sync(device).out.find("shared: 2 in, 0 out, 2 deleted, 0 conflicts"), std::string::npos);
    EXPECT_EQ(listing(device), listing(other));
    std::string days = cedev({"day", "2024-06-04", "4"}, device).out;
    EXPECT_NE(days.find("Long weekend"), std::string::npos) << days;
    EXPECT_NE(days.find("Dentist"), std::string::npos) << days;
    EXPECT_EQ(days.find("Call"), std::string::npos) << days;
    EXPECT_EQ(cedev({"tasks"}, device).out.find("Write report"), std::string::npos);
    EXPECT_TRUE(fileHolding("Write report").empty());
}

TEST_F(SyncCommandsTest, KhalReadsWhatTheDeviceWroteAndTheDeviceTakesWhatKhalWrote) {
    fs::path config = files.path() / "khal.conf";
    // The formats are spelled out so that khal's output does not follow the host's locale and can
    // be matched as text below.
    std::ofstream(config)
        << "[calendars]\n[[shared]]\npath = " << vdir().string()
        << "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
           "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
           "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n";
    // The XDG directories point into the scratch directory, which keeps khal's database and
    // settings apart from those of the user running the tests.
    support::Environment khalEnv = {{"TZ", "Europe/Berlin"},
                                    {"XDG_DATA_HOME", (files.path() / "khal").string()},
                                    {"XDG_CONFIG_HOME", (files.path() / "cfg").string()}};
    auto khal = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {onPath("khal"), "-c", config.string()});
        return support::run(args, khalEnv);
    };
    // cedev gets the same zone as khal. The items are entered and checked as local times, so 10:00
    // has to mean the same moment to both programs.
    support::Environment env = device.environment();
    env.insert(env.end(), berlin.begin(), berlin.end());
    auto cedevBerlin = [&](std::vector<std::string> args) {
        args.insert(args.begin(), binary("cedev"));
        return support::run(args, env);
    };
    addAccount(device);
    ASSERT_EQ(cedevBerlin({"add", "appointment", "Dentist", "--start", "2024-06-05T10:00", "--minutes", "30",
                           "--location", "Main Street"})
                  .exitCode,
              0);
    ASSERT_EQ(cedevBerlin({"add", "appointment", "Retro", "--start", "2024-06-03T15:00", "--minutes", "60",
                           "--repeat", "weekly", "--count", "3"})
                  .exitCode,
              0);
    ASSERT_EQ(cedevBerlin({"sync"}).exitCode, 0);
    // The empty day format suppresses the date headings. The range reaches past 2024-06-17, the
    // day of the third and last Retro.
    support::RunResult listed = khal({"list", "--format", "{start} {end} {title} @ {location}",
                                      "--day-format", "", "2024-06-03", "2024-06-18"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("2024-06-05 10:00 2024-06-05 10:30 Dentist @ Main Street"), std::string::npos)
        << listed.out;
    // Counts the days on which the series shows up: weekly from 2024-06-03 with a count of 3 gives
    // the 3rd, the 10th and the 17th, each from 15:00 for 60 minutes.
    std::size_t retros = 0;
    for (const char* day : {"2024-06-03", "2024-06-10", "2024-06-17"})
        retros += listed.out.find(std::string(day) + " 15:00 " + day + " 16:00 Retro") != std::string::npos;
    EXPECT_EQ(retros, 3u) << listed.out;

    support::RunResult made = khal({"new", "-a", "shared", "2024-06-06", "12:00", "13:00", "Lunch with Bo"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    support::RunResult synced = cedevBerlin({"sync"});
    // Only khal's new file moves. "0 out" shows that the two items sent by the first sync are not
    // sent again.
    EXPECT_NE(synced.out.find("shared: 1 in, 0 out"), std::string::npos) << synced.out << synced.err;
    EXPECT_NE(cedevBerlin({"day", "2024-06-06"})
                  .out.find("2024-06-06T12:00\t2024-06-06T13:00\t0\t0\t0\tLunch with Bo"),
              std::string::npos);
}

TEST_F(SyncCommandsTest, TheRunningProgramSyncsInTheBackground) {
    addAccount(device);
    // Both this item and the file below are in place before the program starts, so its first run
    // has work in both directions.
    ASSERT_EQ(
        cedev({"add", "appointment", "Dentist", "--start", "2024-06-05T10:00", "--minutes", "30"}, device)
            .exitCode,
        0);
    std::ofstream(vdir() / "lunch.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:lunch@test\r\n"
           "DTSTART:20240605T120000\r\nDTEND:20240605T130000\r\nSUMMARY:Lunch with Bo\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
    const char* dir = std::getenv("DW_BINARY_DIR");
    support::ChildProcess program({std::string(dir ? dir : ".") + "/daywarden/daywarden", "--headless"},
                                  device.environment());
    ASSERT_TRUE(program.started());
    // The program's first run at start: the device's item goes out, the server's comes in.
    bool synced = false;
    // Waits for up to 600 pauses of 50 ms, about 30 seconds plus the time the commands take, and
    // stops as soon as both sides have arrived. The file count is tested first, so cedev is not
    // started until the vdir holds lunch.ics and one more file.
    for (int i = 0; i < 600 && !synced; ++i) {
        synced = vdirFiles().size() == 2 &&
                 cedev({"day", "2024-06-05"}, device).out.find("Lunch with Bo") != std::string::npos;
        if (!synced)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The program is ended and waited for before the results are checked, so it does not outlive
    // the test when the loop ran out of time.
    program.kill();
    program.wait();
    EXPECT_TRUE(synced);
    // The loop only counted the files; this confirms that the second one is the device's own
    // appointment.
    EXPECT_FALSE(fileHolding("SUMMARY:Dentist").empty());
}

} // namespace
