// The sync engine over a vdir on a temporary device: what the device does not show survives its
// edits, a change on both sides keeps both, and a run broken off loses nothing.
#include <fstream>

#include <gtest/gtest.h>

#include "objstore/store.h"
#include "poom/calendar_import.h"
#include "poom/item_store.h"
#include "poom/server.h"
#include "support/files.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"
#include "sync/sync_engine.h"
#include "sync/vdir_remote.h"

namespace {

namespace fs = std::filesystem;
using poom::ItemKind;

// A series of five daily occurrences from 3 June at 09:00 Berlin time, plus an override that moves
// the one of 5 June to 11:00. The ALTREP, X-OTHER-APP and ATTENDEE parts are what the first test
// looks for after a device edit. The summary "Stand-up" is also the beginning of the override's
// "Stand-up moved", so searches for it need the line end as well.
const char* const standup = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Other//EN
BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:standup@other
DTSTAMP:20240101T000000Z
DTSTART;TZID=Europe/Berlin:20240603T090000
DTEND;TZID=Europe/Berlin:20240603T091500
RRULE:FREQ=DAILY;COUNT=5
SUMMARY:Stand-up
LOCATION;ALTREP="http://example.org/room":Room 1
X-OTHER-APP;X-FLAVOUR=mint:keep me
ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org
END:VEVENT
BEGIN:VEVENT
UID:standup@other
DTSTAMP:20240101T000000Z
RECURRENCE-ID;TZID=Europe/Berlin:20240605T090000
DTSTART;TZID=Europe/Berlin:20240605T110000
DTEND;TZID=Europe/Berlin:20240605T111500
SUMMARY:Stand-up moved
X-OTHER-APP:also kept
END:VEVENT
END:VCALENDAR
)";

// A vdir that fails every write after the first `writes`, as a server going away mid-run does.
class FailingVdir : public calsync::VdirRemote {
public:
    // `writes` is the number of put calls let through before the failures begin; 0 fails the first
    // one.
    FailingVdir(fs::path dir, int writes) : VdirRemote(std::move(dir)), left_(writes) {}
    calsync::WriteResult put(const std::string& href, const std::string& text, const std::string& ifMatch,
                             std::string& etag, std::string& error) override {
        // The test comes before the decrement: with 2, the calls see 2 and 1 and go through, the
        // third sees 0 and fails, and later ones see negative numbers and fail too. A failing call
        // returns before the base class is reached, so no file is written and `etag` stays as it
        // was.
        if (left_-- <= 0) {
            error = "connection refused";
            return calsync::WriteResult::Failed;
        }
        return VdirRemote::put(href, text, ifMatch, etag, error);
    }

private:
    int left_;
};

// Each test has a device, a vdir and a sync state of its own. The state lives as long as the
// fixture, so several sync() calls in one test are successive runs of the same account, and a
// quiet second run shows what the first one recorded.
class SyncEngineTest : public ::testing::Test {
protected:
    // The device has to be open before the state, which is opened on the device's path. A failed
    // ASSERT here makes gtest skip the test body, so no test goes on with a null `state`.
    void SetUp() override {
        poom::registerServer();
        ASSERT_TRUE(device.isOpen());
        fs::create_directory(vdir);
        std::string error;
        state = calsync::SyncState::open(device.path(), error);
        ASSERT_TRUE(state) << error;
        account.name = "shared";
        account.url = vdir.string();
        ASSERT_TRUE(state->addAccount(account));
        // The same zone as in the fixture text, so 09:00 in the file is compared with 09:00 on the
        // device without any shift.
        options.policy = *poom::TimeZonePolicy::named("Europe/Berlin");
    }

    // Returns the summary of a run that failed as well, so that a test can count what was done
    // before the break. With `expectDone` false, a run that succeeds is the failure.
    calsync::SyncSummary sync(calsync::Remote& remote, bool expectDone = true) {
        calsync::SyncSummary summary;
        std::string error;
        EXPECT_EQ(calsync::syncAccount(*state, account, remote, options, summary, error), expectDone)
            << error;
        return summary;
    }
    // Builds a new remote for each run, so nothing held in the remote object carries over; only
    // the files, the device's store and `state` do.
    calsync::SyncSummary sync() {
        calsync::VdirRemote remote(vdir);
        return sync(remote);
    }
    // In the order in/out/deleted/conflicts: "1/0/0/0" is one item taken from the vdir and nothing
    // else.
    static std::string counts(const calsync::SyncSummary& s) {
        return std::to_string(s.in) + "/" + std::to_string(s.out) + "/" + std::to_string(s.deleted) + "/" +
               std::to_string(s.conflicts);
    }
    sql::Connection& store() { return *objstore::Store::connection(); }
    // When the UID is unknown the && stops before the empty `oid` is dereferenced; the failure is
    // recorded and a default appointment comes back, so the caller's own checks still run.
    poom::AppointmentData appointment(const std::string& uid) {
        poom::AppointmentData a;
        std::optional<CEOID> oid = poom::items::findByUid(store(), ItemKind::Appointment, uid);
        EXPECT_TRUE(oid && poom::items::load(store(), *oid, a)) << uid;
        return a;
    }
    // Sorted because a directory iterator gives its entries in no specified order.
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(vdir))
            out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The result is dereferenced unchecked, so the arguments must form a real date and time.
    static poom::LocalSeconds at(int y, int mo, int d, int h, int mi) {
        return *poom::secondsFromCivil({y, mo, d, h, mi, 0});
    }

    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::TempDir dir;
    // Initialised from `dir`, which therefore has to be declared above it.
    fs::path vdir = dir.path() / "calendar";
    // Declared after the device and the directory, so it is destroyed before both.
    std::unique_ptr<calsync::SyncState> state;
    calsync::Account account;
    calsync::SyncOptions options;
};

TEST_F(SyncEngineTest, DeviceEditsKeepTheZonesPropertiesAndParametersTheDeviceDoesNotShow) {
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before sync() reads it.
    std::ofstream(vdir / "standup.ics", std::ios::binary) << standup;
    EXPECT_EQ(counts(sync()), "1/0/0/0");
    poom::AppointmentData series = appointment("standup@other");
    EXPECT_EQ(series.start, at(2024, 6, 3, 9, 0));

    // A new subject, and one more occurrence moved, on the device.
    series.subject = u"Daily stand-up";
    poom::ExceptionData moved;
    // The original start names the occurrence to replace, here the 09:00 one of 6 June. The copy
    // of `series` is taken after the subject was changed, so the override carries the new subject
    // too.
    moved.original = at(2024, 6, 6, 9, 0);
    moved.changed = series;
    moved.changed.start = at(2024, 6, 6, 14, 0);
    moved.changed.end = at(2024, 6, 6, 14, 15);
    ASSERT_TRUE(poom::items::write([&](auto& c, auto& changes) {
        return poom::items::save(c, series, changes) &&
               poom::items::saveException(c, series.oid, moved, changes);
    }));
    // The series and its new exception are stored under one UID in one file, so two edits count as
    // one item out.
    EXPECT_EQ(counts(sync()), "0/1/0/0");

    std::string text = support::readFile(vdir / "standup.ics");
    // Three groups are mixed here: lines the device never touched, the new subject, and the new
    // override, whose times must be written in the series' zone and not converted.
    for (const char* kept :
         {"TZID:Europe/Berlin", "DTSTART;TZID=Europe/Berlin:20240603T090000",
          "LOCATION;ALTREP=\"http://example.org/room\":Room 1", "X-OTHER-APP;X-FLAVOUR=mint:keep me",
          "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org", "X-OTHER-APP:also kept",
          "RECURRENCE-ID;TZID=Europe/Berlin:20240605T090000", "SUMMARY:Daily stand-up",
          "SUMMARY:Stand-up moved", "RECURRENCE-ID;TZID=Europe/Berlin:20240606T090000",
          "DTSTART;TZID=Europe/Berlin:20240606T140000"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // The "\r" ties the match to the end of the line; without it the override's "SUMMARY:Stand-up
    // moved", which has to stay, would match as well.
    EXPECT_EQ(text.find("SUMMARY:Stand-up\r"), std::string::npos) << text;
    // What another device reads from the file: the moved occurrence with the rest.
    poom::ParsedCalendar parsed = poom::parseCalendar(text, options.policy);
    // Master and overrides share a UID and so parse into one item. This is an ASSERT because
    // items[0] is read next.
    ASSERT_EQ(parsed.items.size(), 1u);
    std::vector<std::pair<poom::LocalSeconds, poom::LocalSeconds>> overrides;
    for (const poom::ExceptionData& e : parsed.items[0].exceptions)
        overrides.emplace_back(e.original, e.changed.start);
    ASSERT_EQ(overrides.size(), 2u);
    std::sort(overrides.begin(), overrides.end());
    EXPECT_EQ(overrides[0], std::make_pair(at(2024, 6, 5, 9, 0), at(2024, 6, 5, 11, 0)));
    EXPECT_EQ(overrides[1], std::make_pair(at(2024, 6, 6, 9, 0), at(2024, 6, 6, 14, 0)));
    // Nothing changed since: nothing moves.
    EXPECT_EQ(counts(sync()), "0/0/0/0");
}

TEST_F(SyncEngineTest, AChangeOnBothSidesKeepsTheServersVersionAndTheDevicesAsACopy) {
    std::ofstream(vdir / "standup.ics", std::ios::binary) << standup;
    sync();
    poom::AppointmentData series = appointment("standup@other");
    series.subject = u"Device's stand-up";
    ASSERT_TRUE(poom::items::saveItem(series));
    std::string text = standup;
    // 17 is the length of the text replaced: 8 for "SUMMARY:", 8 for "Stand-up" and 1 for the
    // newline. The newline makes find() pass over the override's longer summary.
    text.replace(text.find("SUMMARY:Stand-up\n"), 17, "SUMMARY:Server's stand-up\n");
    std::ofstream(vdir / "standup.ics", std::ios::binary | std::ios::trunc) << text;

    // The server's version comes in, the device's goes out as a new item, and the pair counts as
    // one conflict.
    EXPECT_EQ(counts(sync()), "1/1/0/1");
    EXPECT_EQ(appointment("standup@other").subject, u"Server's stand-up");
    // The server's file must be the same to the byte: the conflict is settled without writing to
    // it.
    EXPECT_EQ(support::readFile(vdir / "standup.ics"), text);
    std::vector<fs::path> all = files();
    ASSERT_EQ(all.size(), 2u);
    // The copy's file name is not fixed by the test, so it is taken as whichever of the two is not
    // standup.ics.
    std::string copy = support::readFile(all[0] == vdir / "standup.ics" ? all[1] : all[0]);
    EXPECT_NE(copy.find("SUMMARY:Device's stand-up (conflict copy)"), std::string::npos) << copy;
    EXPECT_EQ(counts(sync()), "0/0/0/0");
}

TEST_F(SyncEngineTest, ARunBrokenOffLosesNothingAndTheNextRunCompletesIt) {
    for (int i = 0; i < 5; ++i) {
        poom::AppointmentData a;
        a.subject = u"Item " + std::u16string(1, static_cast<char16_t>(u'0' + i));
        a.start = at(2024, 6, 3 + i, 10, 0);
        a.end = a.start + 1800;
        // None of the items has been synced yet, so a full run would have five to send.
        ASSERT_TRUE(poom::items::saveItem(a));
    }
    FailingVdir failing(vdir, 2);
    calsync::SyncSummary broken = sync(failing, false);
    // The third put fails, and the two that went through are still counted.
    EXPECT_EQ(counts(broken), "0/2/0/0");
    EXPECT_EQ(files().size(), 2u);

    // 5 - 2 = 3: what was written before the break is not sent again.
    EXPECT_EQ(counts(sync()), "0/3/0/0");
    EXPECT_EQ(files().size(), 5u);
    EXPECT_EQ(counts(sync()), "0/0/0/0");
    // The vdir's items come back to a device that lost them, each once.
    std::set<std::string> subjects;
    for (const fs::path& file : files()) {
        poom::ParsedCalendar parsed = poom::parseCalendar(support::readFile(file), options.policy);
        ASSERT_EQ(parsed.items.size(), 1u);
        // Copies char16_t to char one by one, which is enough for these ASCII subjects.
        subjects.insert(std::string(parsed.items[0].appointment.subject.begin(),
                                    parsed.items[0].appointment.subject.end()));
    }
    // Five files with one item each and five different subjects: none is missing and none is there
    // twice.
    EXPECT_EQ(subjects, (std::set<std::string>{"Item 0", "Item 1", "Item 2", "Item 3", "Item 4"}));
}

} // namespace
