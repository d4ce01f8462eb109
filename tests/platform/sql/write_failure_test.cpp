// A write that a store could not take reaches the user once for each kind of problem and file,
// worded for the store that met it; faults that are not the user's to fix reach nobody.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "kernel/alert.h"
#include "sql/write_failure.h"

namespace {

std::vector<std::string> heard;

void listen(const std::string& text) {
    heard.push_back(text);
}

TEST(WriteFailureTest, EachKindOfProblemIsToldOnceAFileInTheStoresOwnWords) {
    kernel::setAlertListener(listen);
    heard.clear();
    struct Case {
        int code;
        const char* file;
        const char* told; // empty: nothing
    } cases[] = {
        {SQLITE_BUSY, "/d/store.db", "/d/store.db: the object store is locked by another program; lost"},
        {SQLITE_BUSY_SNAPSHOT, "/d/store.db", ""}, // the same kind again: told already
        {SQLITE_LOCKED, "/d/store.db", ""},
        {SQLITE_FULL, "/d/store.db",
         "/d/store.db: the object store is full (no room left on the disk); lost"},
        {SQLITE_READONLY_DBMOVED, "/d/store.db", "/d/store.db: the object store cannot be written; lost"},
        {SQLITE_BUSY, "/e/store.db", "/e/store.db: the object store is locked by another program; lost"},
        {SQLITE_IOERR_WRITE, "/f/store.db", ""},
        {SQLITE_CONSTRAINT, "/f/store.db", ""},
    };
    for (const Case& c : cases) {
        heard.clear();
        sql::alertWriteFailure(c.file, "the object store", "lost", c.code);
        std::vector<std::string> expected;
        if (*c.told)
            expected.push_back(c.told);
        EXPECT_EQ(heard, expected) << c.file << " code " << c.code;
    }
    kernel::setAlertListener(nullptr);
}

} // namespace
