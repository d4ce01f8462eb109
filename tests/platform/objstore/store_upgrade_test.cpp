// A store written before the store had its indexes gets them when it is opened, and keeps what it
// held.
#include <gtest/gtest.h>

#include "objstore/store.h"
#include "support/temp_dir.h"
#include "winbase.h"
#include "windbase.h"

namespace {

bool hasIndex(const char* name) {
    sql::Connection* c = objstore::Store::connection();
    sql::Statement q(c->handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1");
    q.bindUtf8(1, name);
    return q.step() == sql::Statement::Step::Row && q.integer(0) == 1;
}

bool run(const char* sql) {
    std::string error;
    return objstore::Store::connection()->exec(sql, error);
}

TEST(StoreUpgradeTest, AnOlderStoreGetsItsIndexesOnOpenAndKeepsItsDatabases) {
    support::TempDir dir;
    std::filesystem::path path = dir.path() / "store.db";
    std::string error;
    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    std::u16string(u"Old Notes").copy(info.szDbaseName, CEDB_MAXDBASENAMELEN - 1);
    CEOID database = CeCreateDatabaseEx(nullptr, &info);
    ASSERT_NE(database, 0u);
    ASSERT_TRUE(hasIndex("objects_by_parent"));
    // What a store of the first version looks like: no index on objects, no record of the schema.
    ASSERT_TRUE(run("DROP INDEX objects_by_parent; DELETE FROM meta WHERE key = 'schema';"));
    objstore::Store::detach();

    ASSERT_TRUE(objstore::Store::attach(path, error)) << error;
    EXPECT_TRUE(hasIndex("objects_by_parent"));
    CEOID found = 0;
    HANDLE handle = CeOpenDatabaseEx(nullptr, &found, const_cast<WCHAR*>(u"Old Notes"), 0, 0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(found, database);
    CloseHandle(handle);

    objstore::Store::detach();
}

} // namespace
