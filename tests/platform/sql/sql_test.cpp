// The one SQLite layer of the device's stores: what binding stores, and what a transaction leaves
// behind when it is not committed, is refused, or cannot take the lock.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "sql/connection.h"
#include "sql/transaction.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using sql::Connection;
using sql::Statement;
using sql::Transaction;

// A failed open is recorded here but does not end the test, since gtest's ASSERT macros cannot be
// used in a function that returns a value. Each caller therefore asserts the pointer before using
// it.
std::unique_ptr<Connection> openOrFail(const std::filesystem::path& path) {
    std::string error;
    auto connection = Connection::open(path.string(), Connection::Mode::Create, 0ms, error);
    EXPECT_TRUE(connection) << error;
    return connection;
}

// A refused statement fails the test yet lets it go on, so later checks may fail as a consequence
// of the first one.
void run(Connection& connection, const char* text) {
    std::string error;
    EXPECT_TRUE(connection.exec(text, error)) << text << ": " << error;
}

// A query that yields no row gives -1, which no real count can be, so a failed read is not
// mistaken for an empty table.
std::int64_t count(Connection& connection) {
    Statement q(connection.handle(), "SELECT count(*) FROM notes");
    return q.step() == Statement::Step::Row ? q.integer(0) : -1;
}

// Empty values are values: a registry value of no bytes or an empty name must meet NOT NULL.
TEST(SqlStatementTest, EmptyTextAndBytesBindAsValuesNotNull) {
    support::TempDir dir;
    auto db = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(db);
    // The constraint makes the insert itself fail if an empty value arrives as NULL. A default
    // view has a null data pointer, and SQLite binds a null text or blob pointer as NULL.
    run(*db, "CREATE TABLE v(x NOT NULL)");
    struct Case {
        const char* name;
        void (*bind)(Statement&);
        const char* type;
    } cases[] = {
        {"default UTF-16 view", [](Statement& s) { s.bind(1, std::u16string_view()); }, "text"},
        {"default UTF-8 view", [](Statement& s) { s.bindUtf8(1, std::string_view()); }, "text"},
        {"empty span", [](Statement& s) { s.bindBlob(1, std::span<const std::uint8_t>()); }, "blob"},
    };
    Statement insert(db->handle(), "INSERT INTO v(x) VALUES (?)");
    // Each case leaves its row behind, so the highest rowid is the one just inserted.
    Statement read(db->handle(), "SELECT typeof(x), length(x) FROM v ORDER BY rowid DESC LIMIT 1");
    for (const Case& c : cases) {
        // SQLite refuses to bind to a statement that was stepped and not reset, so the reset comes
        // before the bind.
        insert.reset();
        c.bind(insert);
        EXPECT_TRUE(insert.run()) << c.name << ": " << db->lastError();
        read.reset();
        ASSERT_EQ(read.step(), Statement::Step::Row) << c.name;
        EXPECT_EQ(read.utf8(0), c.type) << c.name;
        EXPECT_EQ(read.integer(1), 0) << c.name;
    }
}

TEST(SqlStatementTest, TextReadsBackAsWrittenInBothWidths) {
    support::TempDir dir;
    auto db = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(db);
    // One binding feeds both columns, read once in each width. Parameters count from 1, columns
    // from 0.
    Statement q(db->handle(), "SELECT ?1, ?1");
    // The accented letter is one UTF-16 unit but two UTF-8 bytes, and the emoji is a surrogate
    // pair that becomes four bytes, so neither survives a unit-by-unit copy.
    const std::u16string text = u"Caf\u00e9 \U0001F600 ok";
    q.bind(1, text);
    ASSERT_EQ(q.step(), Statement::Step::Row);
    EXPECT_EQ(q.text(0), text);
    EXPECT_EQ(q.utf8(1), "Caf\xc3\xa9 \xf0\x9f\x98\x80 ok");
}

// A statement that did not compile is invalid, and every use of it fails without touching SQLite.
TEST(SqlStatementTest, AStatementThatDidNotCompileFailsEveryStep) {
    support::TempDir dir;
    auto db = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(db);
    Statement bad(db->handle(), "SELEKT 1");
    EXPECT_FALSE(bad.isValid());
    // The message is read before the statement is used further, while it still describes the
    // failed compile.
    EXPECT_NE(db->lastError().find("syntax error"), std::string::npos) << db->lastError();
    bad.bind(1, std::int64_t{1}).bindNull(2);
    bad.reset();
    EXPECT_EQ(bad.step(), Statement::Step::Error);
    // The cache answers with a null pointer here, not with an invalid statement as the constructor
    // does.
    EXPECT_EQ(db->cached("SELEKT 1"), nullptr);
}

TEST(SqlTransactionTest, RollsBackUnlessCommitted) {
    support::TempDir dir;
    auto db = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(db);
    run(*db, "CREATE TABLE notes(text)");
    {
        // Leaving the block without a commit is what undoes the insert.
        Transaction txn(*db, Transaction::Kind::Write);
        ASSERT_TRUE(txn.isActive());
        run(*db, "INSERT INTO notes VALUES ('lost')");
    }
    EXPECT_EQ(count(*db), 0);
    Transaction txn(*db, Transaction::Kind::Write);
    run(*db, "INSERT INTO notes VALUES ('kept')");
    // The count below runs on this same connection, which would see uncommitted rows too, so it is
    // this result that shows the commit went through.
    EXPECT_TRUE(txn.commit());
    EXPECT_FALSE(txn.commit()) << "a transaction commits once";
    EXPECT_EQ(count(*db), 1);
}

TEST(SqlTransactionTest, AClosedGateMakesAWriteInactiveAndLetsReadsThrough) {
    support::TempDir dir;
    auto db = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(db);
    run(*db, "CREATE TABLE notes(text)");
    int asked = 0;
    // The comma operator counts the call and then returns false, which refuses the write.
    db->setWriteGate([&](Connection&) { return ++asked, false; });
    Transaction write(*db, Transaction::Kind::Write);
    EXPECT_FALSE(write.isActive());
    EXPECT_FALSE(write.commit());
    // The refused write is still in scope, but it opened nothing on the connection that could
    // block this read.
    Transaction read(*db, Transaction::Kind::Read);
    EXPECT_TRUE(read.isActive());
    EXPECT_EQ(asked, 1);
}

// Another connection holding the write lock: the write cannot begin, and the hook hears why.
TEST(SqlTransactionTest, AWriteThatCannotBeginTellsTheFailureHook) {
    support::TempDir dir;
    auto holder = openOrFail(dir.path() / "t.db");
    auto writer = openOrFail(dir.path() / "t.db");
    ASSERT_TRUE(holder && writer);
    run(*holder, "CREATE TABLE notes(text)");
    std::vector<int> told;
    // The low byte is SQLite's primary result code: an extended code such as SQLITE_BUSY_SNAPSHOT,
    // 517, becomes 5, SQLITE_BUSY.
    writer->setWriteFailure([&](Connection&, int code) { told.push_back(code & 0xFF); });
    // This must stay in scope to the end of the test, because its destruction would release the
    // lock the writer has to meet.
    Transaction held(*holder, Transaction::Kind::Write);
    ASSERT_TRUE(held.isActive());
    Transaction refused(*writer, Transaction::Kind::Write);
    EXPECT_FALSE(refused.isActive());
    EXPECT_EQ(told, std::vector<int>{SQLITE_BUSY});
    Transaction read(*writer, Transaction::Kind::Read);
    EXPECT_TRUE(read.isActive());
    EXPECT_EQ(told.size(), 1u) << "reads never tell the hook";
}

TEST(SqlConnectionTest, OpeningAMissingFileWithoutCreateFailsAndMakesNothing) {
    support::TempDir dir;
    const auto path = dir.path() / "missing.db";
    // ReadWrite is the telling case: leave to write does not include leave to create. The file is
    // looked for after each mode, so one made by the first would not go unnoticed.
    for (auto mode : {Connection::Mode::ReadOnly, Connection::Mode::ReadWrite}) {
        std::string error;
        EXPECT_EQ(Connection::open(path.string(), mode, 0ms, error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace
