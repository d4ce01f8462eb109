// A connection's data version tells a cache whether the store changed: by the connection itself,
// and by another one once this connection reads again.
#include <gtest/gtest.h>

#include "objstore/open_connection.h"
#include "sql/connection.h"
#include "support/temp_dir.h"

namespace {

using sql::Connection;
using sql::Statement;

// A failed open is only recorded here, not fatal, and the null pointer still comes back, so each
// caller asserts on the result before using it.
std::unique_ptr<Connection> openOrFail(const std::filesystem::path& path) {
    std::string error;
    auto connection = objstore::openConnection(path.string(), error);
    EXPECT_TRUE(connection) << error;
    return connection;
}

bool run(Connection& connection, const char* sql) {
    std::string error;
    bool ok = connection.exec(sql, error);
    EXPECT_TRUE(ok) << sql << ": " << error;
    return ok;
}

// The count gives one row even when the table is empty, so false means the read itself failed. The
// statement is local and is gone before the caller asks for the version.
bool readOnce(Connection& connection) {
    Statement read(connection.handle(), "SELECT count(*) FROM notes");
    return read.step() == Statement::Step::Row;
}

TEST(DataVersionTest, FollowsOwnWritesAndOtherConnectionsWritesSeenByTheNextRead) {
    support::TempDir dir;
    auto mine = openOrFail(dir.path() / "store.db");
    auto other = openOrFail(dir.path() / "store.db");
    ASSERT_TRUE(mine && other);
    ASSERT_TRUE(run(*mine, "CREATE TABLE notes(text TEXT)"));
    ASSERT_TRUE(readOnce(*mine));
    auto before = mine->dataVersion();
    ASSERT_TRUE(before.has_value());

    ASSERT_TRUE(readOnce(*mine));
    EXPECT_EQ(mine->dataVersion(), before) << "reading changes nothing";

    ASSERT_TRUE(run(*mine, "INSERT INTO notes VALUES('own')"));
    auto afterOwn = mine->dataVersion();
    EXPECT_NE(afterOwn, before) << "a write of the connection itself";

    ASSERT_TRUE(run(*other, "INSERT INTO notes VALUES('other')"));
    // This read has to come before the version is asked for: the other connection's commit shows
    // in the version only once this connection has read again.
    ASSERT_TRUE(readOnce(*mine));
    EXPECT_NE(mine->dataVersion(), afterOwn) << "another connection's write, seen by the next read";
}

TEST(DataVersionTest, EveryConnectionHasItsOwnSerial) {
    support::TempDir dir;
    auto first = openOrFail(dir.path() / "store.db");
    ASSERT_TRUE(first);
    // Copied out because reset destroys the connection. The second one opens the same path and may
    // even land at the same address, so neither could tell the two apart.
    std::uint64_t serial = first->serial();
    first.reset();
    auto second = openOrFail(dir.path() / "store.db");
    ASSERT_TRUE(second);
    EXPECT_NE(second->serial(), serial);
}

} // namespace
