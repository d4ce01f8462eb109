// What an item's save writes into its table, column by column, and that loading a row and saving
// it again writes the same row: the file is what other processes and older programs read.
#include "poom/item_store.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

// Each row is compared as one line of text, so a value in the wrong column, or a NULL that became
// an empty text, shows up as a different line. The tests call poom::items directly and read back
// with plain SQL on the same thread's connection.
class ItemRowsTest : public StoreTest {
protected:
    // The row as SQLite quotes it, its columns (all of them, or those named) joined with '|'.
    static std::string row(const std::string& table, const std::string& where, std::string names = "") {
        sql::Connection* c = objstore::Store::connection();
        // Without names the table itself gives its columns, in declared order, so adding or
        // reordering a column changes the full-row texts expected below.
        if (names.empty()) {
            sql::Statement info(c->handle(), ("SELECT name FROM pragma_table_info('" + table + "')").c_str());
            while (info.step() == sql::Statement::Step::Row)
                names += (names.empty() ? "" : ", ") + std::string(info.utf8(0));
        }
        std::string columns;
        // Builds one SQL expression: the names "uid, ink" become quote(uid) || '|' || quote(ink).
        // The quote() is needed because SQLite's || yields NULL as soon as one operand is NULL;
        // quoted, a NULL column reads as the word NULL, a text keeps its apostrophes and a blob
        // becomes X'..'.
        for (std::size_t at = 0; at < names.size();) {
            // For the last name find gives npos, which min cuts to the text's length; comma + 2
            // then lies past the end and stops the loop.
            std::size_t comma = std::min(names.find(", ", at), names.size());
            columns += std::string(columns.empty() ? "" : " || '|' || ") + "quote(" +
                       names.substr(at, comma - at) + ")";
            at = comma + 2;
        }
        sql::Statement q(c->handle(), ("SELECT " + columns + " FROM " + table + " WHERE " + where).c_str());
        if (q.step() != sql::Statement::Step::Row)
            return "no row";
        return std::string(q.utf8(0));
    }
    // Cuts leading columns off a row so that rows under different oids can be compared:
    // "5|87400|0" without one column is "87400|0". If no separator is left, npos + 1 wraps to 0
    // and the text comes back whole.
    static std::string without(const std::string& row, std::size_t columns) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < columns; ++i)
            at = row.find('|', at) + 1;
        return row.substr(at);
    }
    // A failed ASSERT returns from the function it stands in, so a failed write ends this helper
    // while the test itself runs on to its row checks.
    template <class Body> static void write(Body&& body) { ASSERT_TRUE(poom::items::write(body)); }
};

TEST_F(ItemRowsTest, AppointmentsAndTheirExceptionsWriteEachFieldIntoItsColumn) {
    poom::AppointmentData full;
    full.subject = u"Sub", full.location = u"Loc", full.categories = u"Cat", full.body = u"Body";
    full.reminderSound = u"ding.wav";
    full.start = 1000, full.end = 5000, full.allDay = true;
    full.busyStatus = 1, full.sensitivity = 2, full.reminderSet = true, full.reminderMinutes = 30;
    full.reminderOptions = 7, full.meetingStatus = 3, full.ink = {1, 2, 255};
    full.rule = "FREQ=DAILY;COUNT=3", full.uid = "u@test";
    poom::AppointmentData bare;
    bare.start = 500, bare.end = 100; // ends before it starts: saved ending at its start
    poom::ExceptionData changed;
    // The series starts at 1000 and repeats daily, so its second start is 1000 + 86400 = 87400 and
    // its third, deleted below, is 173800.
    changed.original = 87400;
    changed.changed.subject = u"Moved", changed.changed.start = 90000, changed.changed.end = 80000;
    changed.changed.allDay = true, changed.changed.busyStatus = 3, changed.changed.sensitivity = 1;
    changed.changed.reminderSet = true, changed.changed.reminderMinutes = 5, changed.changed.ink = {9};
    poom::ExceptionData deleted;
    deleted.original = 173800, deleted.deleted = true;
    // The order of the && chain matters: saving the series sets full.oid, which saveExceptions
    // then needs as the key of its rows.
    write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        return poom::items::save(c, full, changes) && poom::items::save(c, bare, changes) &&
               poom::items::saveExceptions(c, full.oid, std::vector{changed, deleted}, changes);
    });
    const std::string id = std::to_string(full.oid);
    // The third time, 4999, is this all-day appointment's end of 5000 less one second. The ink's
    // 255 comes back as FF, so the bytes are stored as a blob.
    EXPECT_EQ(row("appointments", "oid = " + id),
              id + "|'Sub'|'Loc'|'Cat'|'Body'|1000|5000|4999|1|1|2|1|30|7|'ding.wav'|3|X'0102FF'|"
                   "'FREQ=DAILY;COUNT=3'|'u@test'");
    const std::string bareId = std::to_string(bare.oid);
    // Fields left alone store their defaults, such as busy status 2 and a 15 minute reminder.
    // Unset texts are stored as '', but empty ink, rule and UID as NULL.
    EXPECT_EQ(row("appointments", "oid = " + bareId),
              bareId + "|''|''|''|''|500|500|500|0|2|0|0|15|12|''|0|NULL|NULL|NULL");
    // The exception too ends before it starts, 80000 against 90000, and is stored ending at its
    // start.
    EXPECT_EQ(row("appointment_exceptions", "original = 87400"),
              id + "|87400|0|'Moved'|''|''|''|90000|90000|1|3|1|1|5|X'09'");
    // A deleted occurrence still fills a whole row: the flag after its original start is 1, and
    // the rest are the defaults with zero times.
    EXPECT_EQ(row("appointment_exceptions", "original = 173800"),
              id + "|173800|1|''|''|''|''|0|0|0|2|0|0|15|NULL");

    // Loaded and saved again as a new series with its exceptions: the same rows under a new oid.
    poom::AppointmentData loaded;
    std::vector<poom::ExceptionData> exceptions;
    sql::Connection* c = objstore::Store::connection();
    ASSERT_TRUE(poom::items::load(*c, full.oid, loaded));
    ASSERT_TRUE(poom::items::loadExceptions(*c, full.oid, exceptions));
    ASSERT_EQ(exceptions.size(), 2u);
    // An oid of 0 makes the save insert a row instead of updating the loaded one; the new UID
    // tells the two series apart.
    loaded.oid = 0, loaded.uid = "copy@test";
    write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        return poom::items::saveSeries(c, loaded, exceptions, changes);
    });
    const std::string copyId = std::to_string(loaded.oid);
    EXPECT_EQ(row("appointments", "oid = " + copyId),
              copyId + "|'Sub'|'Loc'|'Cat'|'Body'|1000|5000|4999|1|1|2|1|30|7|'ding.wav'|3|X'0102FF'|"
                       "'FREQ=DAILY;COUNT=3'|'copy@test'");
    // The first column holds the owning series' oid, which has to differ between the copies, so it
    // is cut off before comparing.
    for (const char* original : {"87400", "173800"})
        EXPECT_EQ(
            without(row("appointment_exceptions", "series = " + copyId + " AND original = " + original), 1),
            without(row("appointment_exceptions", "series = " + id + " AND original = " + original), 1))
            << original;
}

TEST_F(ItemRowsTest, TasksAndContactsWriteEachFieldIntoItsColumn) {
    poom::TaskData full;
    full.subject = u"Task", full.categories = u"Cat", full.body = u"Body", full.reminderSound = u"s.wav";
    full.startDate = 100, full.dueDate = 200, full.dateCompleted = 300, full.reminderTime = 400;
    full.importance = 2, full.complete = true, full.sensitivity = 1, full.teamTask = true;
    full.reminderSet = true, full.reminderOptions = 3, full.ink = {7, 0};
    full.rule = "FREQ=WEEKLY", full.uid = "t@test";
    // Saved untouched, to pin down what a task without dates stores.
    poom::TaskData bare;
    poom::ContactData contact;
    // Only the two names are set; the file_as text expected below, 'Doe, Jo', is put together from
    // them by the save.
    contact.fields[static_cast<int>(poom::ContactField::LastName)] = u"Doe";
    contact.fields[static_cast<int>(poom::ContactField::FirstName)] = u"Jo";
    contact.birthday = 1234, contact.sensitivity = 1, contact.ink = {5}, contact.uid = "c@test";
    write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        return poom::items::save(c, full, changes) && poom::items::save(c, bare, changes) &&
               poom::items::save(c, contact, changes);
    });
    const std::string id = std::to_string(full.oid);
    // Kept without the oid because the reloaded task must produce this same text under another
    // oid. The ink {7, 0} keeps its zero byte as X'0700'.
    const std::string fullRow =
        "'Task'|'Cat'|'Body'|100|200|300|2|1|1|1|1|400|3|'s.wav'|X'0700'|'FREQ=WEEKLY'|'t@test'";
    EXPECT_EQ(row("tasks", "oid = " + id), id + "|" + fullRow);
    // Dates that were not set, the reminder time among them, are stored as NULL and not as 0,
    // which would be a real moment.
    EXPECT_EQ(row("tasks", "oid = " + std::to_string(bare.oid)),
              std::to_string(bare.oid) + "|''|''|''|NULL|NULL|NULL|1|0|0|0|0|NULL|12|''|NULL|NULL|NULL");
    const std::string contactRow = row("contacts", "oid = " + std::to_string(contact.oid));
    const std::string contactColumns = "'Doe, Jo'|1234|NULL|1|X'05'|'c@test'";
    // Contacts are checked by named columns here; the unset anniversary is NULL. The whole row is
    // held in contactRow for the comparison after reloading.
    EXPECT_EQ(row("contacts", "oid = " + std::to_string(contact.oid),
                  "file_as, birthday, anniversary, sensitivity, ink, uid"),
              contactColumns);

    sql::Connection* c = objstore::Store::connection();
    poom::TaskData loadedTask;
    poom::ContactData loadedContact;
    ASSERT_TRUE(poom::items::load(*c, full.oid, loadedTask));
    ASSERT_TRUE(poom::items::load(*c, contact.oid, loadedContact));
    // Clearing the oids turns both saves into inserts. The UIDs stay, so the new rows differ from
    // the old ones in the oid alone.
    loadedTask.oid = 0, loadedContact.oid = 0;
    write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        return poom::items::save(c, loadedTask, changes) && poom::items::save(c, loadedContact, changes);
    });
    EXPECT_EQ(without(row("tasks", "oid = " + std::to_string(loadedTask.oid)), 1), fullRow);
    EXPECT_EQ(without(row("contacts", "oid = " + std::to_string(loadedContact.oid)), 1),
              without(contactRow, 1));
}

} // namespace
} // namespace poomtest
