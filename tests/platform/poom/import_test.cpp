// Importing calendar and address book files into a real store, and writing them back out.
#include <fstream>

#include "objstore/store.h"
#include "poom/calendar_export.h"
#include "poom/calendar_import.h"
#include "poom/category_list.h"
#include "poom/field_limits.h"
#include "poom/item_store.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

// Calendar and address book text goes through poom::importFile or poom::importText, and the
// outcome is checked twice: in the returned ImportResult (counts, problems, refusal) and in the
// store, through the fixture's collections, the item loaders or plain SQL. The store stays open
// for a whole test, so later checks have to allow for what earlier imports left in it. The target
// zone is passed to each import, so the expected hours do not rest on a default. The last test
// also goes the other way: it exports the store and imports that text into an empty one.
std::filesystem::path data(const char* name) {
    return std::filesystem::path(DW_SOURCE_DIR) / "tests/platform/poom/data" / name;
}

// named() gives an empty optional for a zone it does not know; the dereference relies on UTC being
// known wherever the tests run.
poom::TimeZonePolicy utc() {
    return *poom::TimeZonePolicy::named("UTC");
}

class ImportTest : public StoreTest {
protected:
    using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    // Subject and start of each appointment touching the day, in the order the collection gives
    // them. Tests compare whole vectors, so that order counts too. The result holds its own copies
    // and outlives the released collection.
    Found day(int y, int mo, int d) {
        IPOutlookItemCollection* items = calendar(true);
        Found found = findAll(items, dayRestriction(at(y, mo, d)));
        items->Release();
        return found;
    }
    // The table name is pasted into the SQL, since a table cannot be a bound parameter; pass only
    // fixed names.
    int count(const char* table) {
        auto* c = objstore::Store::connection();
        sql::Statement q(c->handle(), (std::string("SELECT count(*) FROM ") + table).c_str());
        EXPECT_EQ(q.step(), sql::Statement::Step::Row);
        return static_cast<int>(q.integer(0));
    }
    // The oid is tested before it is dereferenced. When the UID is missing or loading fails, the
    // failure is recorded with the UID and a default task comes back, so the caller's checks still
    // run.
    poom::TaskData task(const std::string& uid) {
        auto* c = objstore::Store::connection();
        poom::TaskData t;
        std::optional<CEOID> oid = poom::items::findByUid(*c, poom::ItemKind::Task, uid);
        EXPECT_TRUE(oid && poom::items::load(*c, *oid, t)) << uid;
        return t;
    }
};

TEST_F(ImportTest, ICalendarSeriesZonesAllDayAndTasksLandOnTheirDays) {
    poom::ImportResult result = poom::importFile(data("mixed.ics"), utc());
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_EQ(result.appointments, 3);
    EXPECT_EQ(result.tasks, 2);
    // The event without a start is named with the file and its BEGIN line; the rest came in.
    ASSERT_EQ(result.problems.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // wording after VEVENT is left open.
    EXPECT_EQ(result.problems[0].rfind(data("mixed.ics").string() + ":41: VEVENT", 0), 0u)
        << result.problems[0];

    // Expected days of June 2024. The series shows at 07:00 on the 3rd, 4th and 7th, is cut out on
    // the 5th, and has its occurrence of the 6th renamed and moved to 09:00. The 8th must be
    // empty.
    struct Case {
        int day;
        Found expected;
    } cases[] = {
        {3, {{u"Stand-up", at(2024, 6, 3, 7)}, {u"Call, then notes", at(2024, 6, 3, 22)}}},
        {4, {{u"Holiday", at(2024, 6, 4)}, {u"Stand-up", at(2024, 6, 4, 7)}}},
        {5, {{u"Holiday", at(2024, 6, 4)}}}, // the EXDATE; the holiday keeps its own start
        {6, {{u"Stand-up moved", at(2024, 6, 6, 9)}}},
        {7, {{u"Stand-up", at(2024, 6, 7, 7)}}},
        {8, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day(2024, 6, c.day), c.expected) << "June " << c.day;

    auto* c = objstore::Store::connection();
    poom::AppointmentData series, call;
    ASSERT_TRUE(poom::items::load(
        *c, *poom::items::findByUid(*c, poom::ItemKind::Appointment, "standup@test"), series));
    EXPECT_EQ(series.categories, u"Work, Team");
    EXPECT_EQ(series.location, u"Room 4");
    EXPECT_EQ(series.sensitivity, olPrivate);
    EXPECT_TRUE(series.reminderSet);
    EXPECT_EQ(series.reminderMinutes, 10);
    ASSERT_TRUE(
        poom::items::load(*c, *poom::items::findByUid(*c, poom::ItemKind::Appointment, "call@test"), call));
    EXPECT_EQ(call.body, u"line one\nline two");
    // Times are counted in seconds, so 3600 is a call of one hour.
    EXPECT_EQ(call.end - call.start, 3600);

    poom::TaskData report = task("report@test"), taxes = task("done@test");
    EXPECT_EQ(report.importance, olImportanceHigh);
    EXPECT_EQ(report.dueDate, at(2024, 6, 7));
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.reminderTime, at(2024, 6, 6, 8));
    EXPECT_EQ(taxes.importance, olImportanceLow);
    EXPECT_TRUE(taxes.complete);
    EXPECT_EQ(taxes.dateCompleted, at(2024, 6, 1));

    std::vector<std::u16string> names;
    ASSERT_TRUE(poom::categories::list(names));
    // The series carries the single text "Work, Team"; the category list has to hold it as two
    // separate names.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Team", u"Work"}));

    // A second import replaces by UID instead of duplicating.
    poom::ImportResult again = poom::importFile(data("mixed.ics"), utc());
    // All 3 appointments and 2 tasks are found again by UID, hence 5. The appointment count stays
    // at 3, and cases[3], the 6th, shows that the moved occurrence survives the replacement.
    EXPECT_EQ(again.replaced, 5);
    EXPECT_EQ(count("appointments"), 3);
    EXPECT_EQ(day(2024, 6, 6), cases[3].expected);
}

TEST_F(ImportTest, ZonedTimesFollowTheTargetZone) {
    std::optional<poom::TimeZonePolicy> tokyo = poom::TimeZonePolicy::named("Asia/Tokyo");
    // Checked with ASSERT because the optional is dereferenced below; going on without a value
    // would be undefined.
    ASSERT_TRUE(tokyo);
    EXPECT_FALSE(poom::TimeZonePolicy::named("Nowhere/Atlantis"));
    const char* text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nSUMMARY:z\nDTSTART:20240110T200000Z\n"
        "END:VEVENT\nBEGIN:VEVENT\nSUMMARY:floating\nDTSTART:20240111T200000\nEND:VEVENT\n"
        "BEGIN:VEVENT\nSUMMARY:bad zone\nDTSTART;TZID=Mars/Olympus:20240111T200000\nEND:VEVENT\n"
        "END:VCALENDAR\n";
    poom::ImportResult result = poom::importText(text, "zones.ics", *tokyo);
    ASSERT_FALSE(result.refused) << result.message;
    ASSERT_EQ(result.problems.size(), 1u);
    // The thirteenth line is the DTSTART with the unknown TZID, not the BEGIN:VEVENT two lines
    // above it. The event is still imported, as the day check below shows.
    EXPECT_NE(result.problems[0].find("zones.ics:13: VEVENT: unknown time zone 'Mars/Olympus'"),
              std::string::npos)
        << result.problems[0];
    // 20:00 UTC is 05:00 the next morning in Tokyo; a floating time stays as written, and so does
    // the time of a zone nobody defines.
    EXPECT_EQ(day(2024, 1, 11), (Found{{u"z", at(2024, 1, 11, 5)},
                                       {u"floating", at(2024, 1, 11, 20)},
                                       {u"bad zone", at(2024, 1, 11, 20)}}));
}

// Texts far longer than any field needs are cut at the documented limits, each cut reported with
// its line; in every format the rest of the item is kept.
TEST_F(ImportTest, OverLongFieldsAreCutAndReported) {
    // With the limit of 4096 this makes 4596 characters, the number the message must quote.
    const std::string subject(poom::maxFieldLength + 500, 's');
    // One character over the limit, 65537 against 65536, so the note tests the boundary itself.
    const std::string note(poom::maxNoteLength + 1, 'n');
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"ical.ics",
         "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART:20240301T090000\nSUMMARY:" + subject +
             "\nDESCRIPTION:" + note + "\nEND:VEVENT\nEND:VCALENDAR\n",
         "ical.ics:3: VEVENT: SUMMARY of 4596 characters cut to 4096"},
        {"vcal.vcs",
         "BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\nDTSTART:20240301T090000\nSUMMARY:" + subject +
             "\nDESCRIPTION:" + note + "\nEND:VEVENT\nEND:VCALENDAR\n",
         "vcal.vcs:3: VEVENT: SUMMARY of 4596 characters cut to 4096"},
    };
    for (const auto& c : cases) {
        poom::ImportResult result = poom::importText(c.text, c.name, utc());
        ASSERT_FALSE(result.refused) << c.name << ": " << result.message;
        EXPECT_EQ(result.appointments, 1) << c.name;
        ASSERT_EQ(result.problems.size(), 2u) << c.name;
        EXPECT_EQ(result.problems[0], c.said);
        EXPECT_NE(result.problems[1].find("DESCRIPTION of 65537 characters cut to 65536"), std::string::npos)
            << result.problems[1];
    }
    // Neither event has a UID, so the second import does not replace the first and the day holds
    // both.
    Found found = day(2024, 3, 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, std::u16string(poom::maxFieldLength, u's'));
}

// An item of more lines than any real one has (libical would walk them over and over) is
// reported and left out; the file's other items are kept.
TEST_F(ImportTest, AnItemOfTooManyLinesIsLeftOut) {
    std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART:20240301T090000\n";
    // These 10000 lines together with the DTSTART take the first event just past the limit of
    // 10000.
    for (int i = 0; i < 10000; ++i)
        text += "X--A:\n";
    text += "END:VEVENT\nBEGIN:VEVENT\nDTSTART:20240301T100000\nSUMMARY:kept\nEND:VEVENT\nEND:VCALENDAR\n";
    poom::ImportResult result = poom::importText(text, "long.ics", utc());
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_EQ(result.appointments, 1);
    EXPECT_EQ(result.problems,
              std::vector<std::string>{"long.ics:3: VEVENT of more than 10000 lines is left out"});
    EXPECT_EQ(day(2024, 3, 1), (Found{{u"kept", at(2024, 3, 1, 10)}}));
}

TEST_F(ImportTest, WhatIsNotACalendarIsRefusedAndTheStoreKeepsItsItems) {
    // The returned reference is dropped at once; the item lives on in the store, where the last
    // check of this test looks for it.
    newAppointment(u"kept", at(2024, 2, 1, 9), at(2024, 2, 1, 10))->Release();
    using namespace std::string_literals;
    // The s suffix matters for the third text: it keeps the length of the literal, so the zero
    // byte and "binary" after it reach the importer. Built from a plain char pointer, the string
    // would end at the zero.
    for (const std::string& text : {"just some notes\nBEGIN:nothing"s, ""s, "BEGIN:VCALENDAR\0binary"s}) {
        poom::ImportResult result = poom::importText(text, "notes.txt", utc());
        EXPECT_TRUE(result.refused);
        EXPECT_EQ(result.message.rfind("notes.txt: not a calendar", 0), 0u) << result.message;
    }
    // A file that cannot be found is refused through the same result, without an exception
    // reaching the test.
    EXPECT_TRUE(poom::importFile(data("missing.ics"), utc()).refused);
    EXPECT_EQ(day(2024, 2, 1), (Found{{u"kept", at(2024, 2, 1, 9)}}));
}

// The day a file opens on: the earliest appointment, whatever the tasks say; else the earliest due
// date; none for what has no date.
TEST_F(ImportTest, TheFirstDayIsTheEarliestAppointmentElseTheEarliestDueDate) {
    const std::string begin = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", end = "END:VCALENDAR\r\n";
    // start includes its own separator, ":" for a timed start or ";VALUE=DATE:" for an all-day
    // one, so a case can choose the form.
    auto event = [](const char* uid, const char* start) {
        return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nSUMMARY:e\r\nDTSTART" + start +
               "\r\nEND:VEVENT\r\n";
    };
    // due is a complete line with its line end, or empty for a task without a due date.
    auto todo = [](const char* uid, const char* due) {
        return std::string("BEGIN:VTODO\r\nUID:") + uid + "\r\nSUMMARY:t\r\n" + due + "END:VTODO\r\n";
    };
    struct Case {
        std::string text;
        std::optional<poom::LocalSeconds> day;
    };
    // In the first case the task is due on 1 January, but the events win; of these the 5th is the
    // earliest although it comes second in the text. In the second case 15 April beats 20 April,
    // again against file order.
    const Case cases[] = {
        {begin + todo("t1", "DUE;VALUE=DATE:20240101\r\n") + event("e1", ":20240310T230000") +
             event("e2", ";VALUE=DATE:20240305") + end,
         at(2024, 3, 5)},
        {begin + todo("t1", "DUE:20240420T180000\r\n") + todo("t2", "DUE;VALUE=DATE:20240415\r\n") +
             todo("t3", "") + end,
         at(2024, 4, 15)},
        {begin + todo("t3", "") + end, std::nullopt},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nN:;Ann;;;\r\nEND:VCARD\r\n", std::nullopt},
    };
    // The store is not emptied between cases. The third case expects no day although the March
    // events of the first are still stored, so firstDay must come from the imported text alone.
    for (const Case& c : cases) {
        poom::ImportResult result = poom::importText(c.text, "first.ics", utc());
        ASSERT_FALSE(result.refused) << result.message;
        EXPECT_EQ(result.firstDay, c.day) << c.text;
    }
}

TEST_F(ImportTest, VCalendarOneAndVCardsAreRead) {
    // The "=" at the end of the first SUMMARY line is a quoted-printable soft break: the next line
    // joins on without a newline, giving "Café club". The rule W1 MO WE #3 means every week on
    // Monday and Wednesday, three times.
    const char* vcal =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
        "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Caf=C3=A9 =\r\nclub\r\n"
        "DTSTART:20240304T180000\r\nDTEND:20240304T190000\r\nRRULE:W1 MO WE #3\r\n"
        "EXDATE:20240306T180000\r\nCATEGORIES:Personal;Fun\r\nAALARM:20240304T174500\r\n"
        "END:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:Buy milk\r\nDUE:20240305T000000\r\nPRIORITY:1\r\n"
        "STATUS:COMPLETED\r\nEND:VTODO\r\nBEGIN:VEVENT\r\nSUMMARY:bad rule\r\n"
        "DTSTART:20240304T180000\r\nRRULE:Q9 nonsense\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    poom::ImportResult result = poom::importText(vcal, "old.vcs", utc());
    ASSERT_FALSE(result.refused) << result.message;
    // The event with the unreadable rule is left out as a whole, not kept as a single appointment;
    // the check of the 4th below would show it.
    EXPECT_EQ(result.appointments, 1);
    EXPECT_EQ(result.tasks, 1);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].rfind("old.vcs:22: VEVENT: RRULE", 0), 0u) << result.problems[0];
    // Monday 4th, (Wednesday 6th deleted), Monday 11th: three occurrences counted with the deleted one.
    EXPECT_EQ(day(2024, 3, 4), (Found{{u"Café club", at(2024, 3, 4, 18)}}));
    EXPECT_TRUE(day(2024, 3, 6).empty());
    EXPECT_EQ(day(2024, 3, 11).size(), 1u);
    // If the deleted Wednesday did not use up one of the three counts, the series would run on to
    // this day.
    EXPECT_TRUE(day(2024, 3, 13).empty());

    const char* cards = "BEGIN:VCARD\nVERSION:2.1\nN:Doe;Jane;;Dr.;\nORG:Acme;Sales\nTEL;WORK;VOICE:111\n"
                        "TEL;CELL:222\nTEL;HOME:333\nEMAIL;INTERNET:jane@acme.test\nBDAY:1980-05-17\n"
                        "END:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Bob\nTEL;TYPE=fax,work:444\nEND:VCARD\n"
                        "BEGIN:VCARD\nVERSION:3.0\nNOTE:nobody\nEND:VCARD\n";
    result = poom::importText(cards, "people.vcf", utc());
    // The third card has only a NOTE and nothing to name a contact by, so it becomes the one
    // problem instead of a contact.
    EXPECT_EQ(result.contacts, 2);
    EXPECT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(count("contacts"), 2);
    IUnknown* item = nullptr;
    auto* c = objstore::Store::connection();
    // The lowest oid is taken to be the first card of the text, Jane's.
    sql::Statement q(c->handle(), "SELECT oid FROM contacts ORDER BY oid LIMIT 1");
    ASSERT_EQ(q.step(), sql::Statement::Step::Row);
    ASSERT_EQ(app->GetItemFromOid(static_cast<LONG>(q.integer(0)), &item), S_OK);
    // A plain cast without QueryInterface, right only because the oid came from the contacts
    // table. It takes over the reference from GetItemFromOid, which the Release at the end gives
    // back.
    auto* jane = static_cast<IContact*>(item);
    // Reads one text property through a pointer to its getter. The BSTR belongs to the caller, so
    // it is copied and then freed; a null one reads as empty, and SysFreeString accepts null.
    auto text = [](HRESULT (IContact::*get)(BSTR*), IContact* contact) {
        BSTR value = nullptr;
        (contact->*get)(&value);
        std::u16string out(value ? value : u"");
        SysFreeString(value);
        return out;
    };
    // This card has no FN, so the name to file under is built from N as family name, then given
    // name.
    EXPECT_EQ(text(&IContact::get_FileAs, jane), u"Doe, Jane");
    // The second part of ORG, after the semicolon, is the department.
    EXPECT_EQ(text(&IContact::get_Department, jane), u"Sales");
    EXPECT_EQ(text(&IContact::get_MobileTelephoneNumber, jane), u"222");
    EXPECT_EQ(text(&IContact::get_HomeTelephoneNumber, jane), u"333");
    EXPECT_EQ(text(&IContact::get_BusinessTelephoneNumber, jane), u"111");
    jane->Release();
}

TEST_F(ImportTest, VCalendarAndVCardCharacterSetsAreDecoded) {
    struct Case {
        const char* what;
        const char* parameters; // of the SUMMARY line
        const char* value;
        std::u16string subject;
        const char* problem; // the start of what is reported after "SUMMARY: ", or null
    } cases[] = {
        {"Windows-1252 euro and curly quotes", "CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE",
         "=80 =93Hi=94", u"€ “Hi”", nullptr},
        {"Shift_JIS", "CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", "=93=8C=8B=9E", u"東京", nullptr},
        {"Latin-1", "CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE", "Caf=E9", u"Café", nullptr},
        {"KOI8-R, named in lower case", "CHARSET=koi8-r;ENCODING=QUOTED-PRINTABLE", "=F0=D2=C9=D7=C5=D4",
         u"Привет", nullptr},
        {"UTF-8", "CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE", "Caf=C3=A9", u"Café", nullptr},
        {"unknown, valid UTF-8 kept", "CHARSET=X-NOPE;ENCODING=QUOTED-PRINTABLE", "Caf=C3=A9", u"Café",
         "CHARSET=X-NOPE is not a character set known here; the text is kept as UTF-8"},
        {"unknown, else Latin-1", "CHARSET=X-NOPE;ENCODING=QUOTED-PRINTABLE", "Caf=E9", u"Café",
         "CHARSET=X-NOPE is not a character set known here; the text is kept as Latin-1"},
        {"bytes that are not Shift_JIS", "CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", "A=FF=FF",
         u"A\uFFFD\uFFFD", "the text has bytes that are not SHIFT_JIS"},
        {"no CHARSET and not UTF-8", "ENCODING=QUOTED-PRINTABLE", "Caf=E9", u"Café",
         "the text is not UTF-8 and names no CHARSET"},
    };
    // The cases share one store, so each gets its own day in May 2024 and finds only its own event
    // there. The day is padded to two digits, as in 20240501.
    int dayOfMonth = 1;
    for (const Case& c : cases) {
        const std::string date =
            "202405" + std::string(dayOfMonth < 10 ? "0" : "") + std::to_string(dayOfMonth);
        const std::string vcal = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY;" +
                                 std::string(c.parameters) + ":" + c.value + "\r\nDTSTART:" + date +
                                 "T090000\r\nDTEND:" + date + "T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        poom::ImportResult result = poom::importText(vcal, "case.vcs", utc());
        ASSERT_FALSE(result.refused) << c.what << ": " << result.message;
        // The subject is checked for cases with a problem too: a doubtful character set is
        // reported, but the event still comes in.
        EXPECT_EQ(day(2024, 5, dayOfMonth), (Found{{c.subject, at(2024, 5, dayOfMonth, 9)}})) << c.what;
        if (c.problem) {
            ASSERT_EQ(result.problems.size(), 1u) << c.what;
            EXPECT_EQ(result.problems[0].rfind("case.vcs:4: VEVENT: SUMMARY: " + std::string(c.problem), 0),
                      0u)
                << c.what << ": " << result.problems[0];
        } else {
            // The streamed text is evaluated only when the check fails, and then problems has a
            // first element to print.
            EXPECT_TRUE(result.problems.empty()) << c.what << ": " << result.problems[0];
        }
        ++dayOfMonth;
    }

    // A vCard name in the phone's code page.
    const char* card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;J=F6rg\r\n"
        "END:VCARD\r\n";
    poom::ImportResult result = poom::importText(card, "card.vcf", utc());
    ASSERT_EQ(result.contacts, 1);
    EXPECT_TRUE(result.problems.empty());
    auto* c = objstore::Store::connection();
    // The calendars above added no contacts, so the highest oid is this card's.
    sql::Statement q(c->handle(), "SELECT oid FROM contacts ORDER BY oid DESC LIMIT 1");
    ASSERT_EQ(q.step(), sql::Statement::Step::Row);
    IUnknown* item = nullptr;
    ASSERT_EQ(app->GetItemFromOid(static_cast<LONG>(q.integer(0)), &item), S_OK);
    auto* contact = static_cast<IContact*>(item);
    BSTR fileAs = nullptr;
    contact->get_FileAs(&fileAs);
    EXPECT_EQ(std::u16string(fileAs ? fileAs : u""), u"Müller, Jörg");
    SysFreeString(fileAs);
    contact->Release();
}

TEST_F(ImportTest, ExportedCalendarImportsToTheSameDays) {
    ASSERT_FALSE(poom::importFile(data("mixed.ics"), utc()).refused);
    std::string text, error;
    ASSERT_TRUE(poom::exportCalendar(text, error)) << error;
    // Every component has its DTSTAMP; COMPLETED is a UTC date-time.
    auto occurrences = [&](const std::string& what) {
        std::size_t n = 0;
        // This at is a position in the text and hides the fixture's at() inside the loop.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // The line break in front makes the search match only where a line begins with DTSTAMP.
    EXPECT_EQ(occurrences("\r\nDTSTAMP:"), occurrences("BEGIN:VEVENT") + occurrences("BEGIN:VTODO"));
    std::size_t completed = text.find("\r\nCOMPLETED:");
    ASSERT_NE(completed, std::string::npos);
    // 12 skips the line break and "COMPLETED:", 15 a date-time such as 20240601T000000. What
    // follows must be the Z of UTC and the end of the line.
    EXPECT_EQ(text.substr(completed + 12 + 15, 3), "Z\r\n") << text.substr(completed, 40);
    std::vector<Found> before;
    for (int d = 3; d <= 8; ++d)
        before.push_back(day(2024, 6, d));

    // The store is closed before its file is removed, and SetUp then opens an empty one, so what
    // is found below can only come from the exported text. The test framework's own TearDown later
    // matches this second SetUp.
    TearDown();
    std::filesystem::remove(dir.path() / "store.db");
    SetUp();
    poom::ImportResult result = poom::importText(text, "export.ics", utc());
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_TRUE(result.problems.empty()) << result.problems[0];
    EXPECT_EQ(result.tasks, 2);
    // before starts with 3 June, so day d is at index d - 3.
    for (int d = 3; d <= 8; ++d)
        EXPECT_EQ(day(2024, 6, d), before[d - 3]) << "June " << d;
    EXPECT_EQ(task("report@test").importance, olImportanceHigh);
    EXPECT_TRUE(task("done@test").complete);
}

} // namespace
} // namespace poomtest
