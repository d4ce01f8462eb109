#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "registry/registry_store.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "winreg.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs `sql` on the database file directly, as another tool would; false when it cannot.
bool runOnFile(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The big-endian 4-byte field at `offset` of the database header.
std::uint32_t headerField(const std::filesystem::path& path, std::size_t offset) {
    std::string header = support::readFile(path).substr(0, 100);
    if (header.size() < offset + 4)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(header[offset + i]);
    return value;
}

constexpr std::size_t userVersionAt = 60, applicationIdAt = 68;
constexpr std::uint32_t registryId = 0x44577267;

std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RegistryStore, EveryCallFailsCleanlyWithoutAStore) {
    registry::detach();
    HKEY key = nullptr;
    DWORD bytes = 0;
    WCHAR name[8];
    DWORD chars = 8;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, 0, &key), ERROR_CANTOPEN);
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"A", nullptr, nullptr, nullptr, &bytes), ERROR_CANTOPEN);
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"A", 0, REG_BINARY, nullptr, 0), ERROR_CANTOPEN);
    EXPECT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(RegEnumValueW(HKEY_CURRENT_USER, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, u"A"), ERROR_CANTOPEN);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A"), ERROR_CANTOPEN);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_CANTOPEN);
}

// Each file is refused with a message that names it, and neither it nor its folder is changed.
TEST(RegistryStore, RefusesFilesThatAreNotARegistryAndLeavesThemAlone) {
    support::TempDir dir;
    const auto text = dir.path() / "text.db";
    writeFile(text, "appointments,tasks\n");
    const auto empty = dir.path() / "empty.db";
    writeFile(empty, "");
    const auto foreign = dir.path() / "foreign.db";
    ASSERT_TRUE(runOnFile(foreign, "CREATE TABLE notes(text)"));
    // Another program's file, and one that carries the registry's id with some other version:
    // neither is taken for a registry on the strength of its header.
    const auto otherId = dir.path() / "other-id.db";
    ASSERT_TRUE(runOnFile(otherId, "PRAGMA journal_mode = WAL; PRAGMA application_id = 305419896;"
                                   " CREATE TABLE notes(text)"));
    const auto otherVersion = dir.path() / "other-version.db";
    ASSERT_TRUE(runOnFile(otherVersion, "PRAGMA journal_mode = WAL; PRAGMA application_id = 1146581607;"
                                        " PRAGMA user_version = 2; CREATE TABLE notes(text)"));
    const auto folder = dir.path() / "folder.db";
    std::filesystem::create_directory(folder);

    struct Case {
        std::filesystem::path path;
        registry::IfMissing ifMissing;
        const char* reason;
    };
    const Case cases[] = {
        {text, registry::IfMissing::Create, "not an SQLite database"},
        {empty, registry::IfMissing::Create, "empty"},
        {foreign, registry::IfMissing::Create, "without the registry's tables"},
        {otherId, registry::IfMissing::Create, "without the registry's tables"},
        {otherVersion, registry::IfMissing::Create, "without the registry's tables"},
        {folder, registry::IfMissing::Create, "not a regular file"},
        {dir.path() / "missing.db", registry::IfMissing::Fail, "missing"},
    };
    for (const Case& c : cases) {
        std::string before = std::filesystem::is_regular_file(c.path) ? support::readFile(c.path) : "";
        auto listing = entries(dir.path());
        std::optional<std::string> error = registry::attach(c.path, c.ifMissing);
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_NE(error->find(c.path.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        EXPECT_FALSE(registry::isAttached());
        if (std::filesystem::is_regular_file(c.path)) {
            EXPECT_EQ(support::readFile(c.path), before) << c.path;
        }
        EXPECT_EQ(entries(dir.path()), listing) << c.path;
    }
}

// A database of someone else's that a crashed writer left with a hot rollback journal: opening it
// for writing would roll the journal back into the file, so it is looked at read-only and refused.
TEST(RegistryStore, LeavesAForeignDatabaseWithAHotJournalAsItIs) {
    support::TempDir dir;
    const auto original = dir.path() / "original.db";
    const auto copy = dir.path() / "foreign.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(original.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "PRAGMA cache_size = 1; CREATE TABLE notes(text); INSERT INTO notes VALUES ('kept')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // A write transaction big enough to spill into the file while its journal is live; the copies
    // taken now are the database and the hot journal a crash would leave.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                     " INSERT INTO notes SELECT printf('%0500d', i) FROM n",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::filesystem::copy_file(original, copy);
    std::filesystem::copy_file(original.string() + "-journal", copy.string() + "-journal");
    EXPECT_EQ(sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = support::readFile(copy);
    const std::string journal = support::readFile(copy.string() + "-journal");
    ASSERT_FALSE(journal.empty());

    std::optional<std::string> error = registry::attach(copy);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(copy.string()), std::string::npos) << *error;
    EXPECT_FALSE(registry::isAttached());
    // Compared as a whole, not printed: the bytes of a database say nothing in a failure message.
    EXPECT_TRUE(support::readFile(copy) == before) << "the database was changed";
    EXPECT_TRUE(support::readFile(copy.string() + "-journal") == journal)
        << "the journal was changed or removed";
}

// Opening skips setting WAL mode when the file's header has it; a registry taken out of it (by a
// tool, or a copy made in another mode) is put back into it, since several processes share it.
TEST(RegistryStore, ARegistryOutOfWalModeIsPutBackIntoIt) {
    support::TempDir dir;
    const auto path = dir.path() / "registry.db";
    ASSERT_EQ(registry::attach(path), std::nullopt);
    registry::detach();
    ASSERT_TRUE(runOnFile(path, "PRAGMA journal_mode = DELETE"));
    // Offsets 18 and 19 of the header: the file format's write and read versions, 2 in WAL mode.
    auto walHeader = [&] {
        std::string header = support::readFile(path).substr(0, 20);
        return header.size() == 20 && header[18] == 2 && header[19] == 2;
    };
    ASSERT_FALSE(walHeader());
    ASSERT_EQ(registry::attach(path), std::nullopt);
    registry::detach();
    EXPECT_TRUE(walHeader());
}

// A registry that no process has open is checked as it stands in its file: attaching makes no -wal
// and -shm files (most processes never read a value), the first use connects.
TEST(RegistryStore, AnUnopenedRegistryIsCheckedInPlaceAndConnectedToAtItsFirstUse) {
    support::TempDir dir;
    const auto path = dir.path() / "registry.db";
    ASSERT_EQ(registry::attach(path), std::nullopt);
    DWORD value = 7;
    ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    registry::detach();
    ASSERT_EQ(entries(dir.path()), std::vector<std::string>{"registry.db"});

    ASSERT_EQ(registry::attach(path, registry::IfMissing::Fail), std::nullopt);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"registry.db"});
    DWORD read = 0, bytes = sizeof read;
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                               &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(read, 7u);
    value = 8;
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
    registry::detach();
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"registry.db"});
}

// What another connection committed to the log and not yet to the file counts in the check: a
// registry whose newer format is still only in its -wal is refused as well.
TEST(RegistryStore, TheCheckReadsWhatIsStillInTheLog) {
    support::TempDir dir;
    const auto path = dir.path() / "registry.db";
    ASSERT_EQ(registry::attach(path), std::nullopt);
    registry::detach();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA wal_autocheckpoint = 0;"
                           "UPDATE registry_format SET value = 99 WHERE name = 'version'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::optional<std::string> error = registry::attach(path);
    sqlite3_close(other);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("newer"), std::string::npos) << *error;
}

// A newer build says so in the header and in the table; a registry an older build left without
// the header's tag is judged by its table.
TEST(RegistryStore, RefusesARegistryOfANewerFormat) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"tagged", "UPDATE registry_format SET value = 99 WHERE name = 'version'; PRAGMA user_version = 99"},
        {"untagged", "UPDATE registry_format SET value = 99 WHERE name = 'version';"
                     " PRAGMA application_id = 0; PRAGMA user_version = 0"},
    };
    for (const Case& c : cases) {
        support::TempDir dir;
        const auto path = dir.path() / "registry.db";
        ASSERT_EQ(registry::attach(path), std::nullopt);
        registry::detach();
        ASSERT_TRUE(runOnFile(path, c.sql)) << c.what;
        std::optional<std::string> error = registry::attach(path);
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_NE(error->find("newer version (registry format 99, this one reads 1)"), std::string::npos)
            << *error;
        EXPECT_FALSE(registry::isAttached());
    }
}

// A registry carries its tag in the header from its creation. One made by an older build, with
// the tag only in its table, gains it when it is first checked (a day listing never connects to
// the registry, and would otherwise never tag it), and the check leaves no -wal and -shm files
// behind; one whose header names another program keeps that.
TEST(RegistryStore, TheHeaderTagIsWrittenOnceAndOnlyOverNone) {
    support::TempDir dir;
    const auto path = dir.path() / "registry.db";
    ASSERT_EQ(registry::attach(path), std::nullopt);
    registry::detach();
    EXPECT_EQ(headerField(path, applicationIdAt), registryId);
    EXPECT_EQ(headerField(path, userVersionAt), 1u);

    struct Case {
        std::uint32_t idBefore;
        std::uint32_t idAfter;
        std::uint32_t versionAfter;
    };
    const Case cases[] = {{0, registryId, 1}, {7, 7, 0}};
    for (const Case& c : cases) {
        const std::string clear =
            "PRAGMA application_id = " + std::to_string(c.idBefore) + "; PRAGMA user_version = 0";
        ASSERT_TRUE(runOnFile(path, clear.c_str()));
        ASSERT_EQ(registry::attach(path, registry::IfMissing::Fail), std::nullopt) << c.idBefore;
        EXPECT_EQ(headerField(path, applicationIdAt), c.idAfter) << c.idBefore;
        EXPECT_EQ(headerField(path, userVersionAt), c.versionAfter) << c.idBefore;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"registry.db"});
        DWORD value = 5;
        EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Kept", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
        registry::detach();
        EXPECT_EQ(headerField(path, applicationIdAt), c.idAfter) << c.idBefore;
        EXPECT_EQ(headerField(path, userVersionAt), c.versionAfter) << c.idBefore;
    }
}

} // namespace
