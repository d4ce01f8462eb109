/*
 * Keeps accounts, the items last synced and server stamps in three SQLite tables, and turns rows
 * into structs and back. open() comes first: it makes the tables and the one connection that the
 * methods share. Callers name an account; the per-account queries on items and stamps look up its
 * number in a subselect, which gives NULL for an unknown name and so finds no row. Statements come
 * from the connection's cache, and a null one ends the method with false or an empty value.
 */
#include "sync/sync_state.h"
#include "objstore/open_connection.h"

namespace calsync {

namespace {

// Run at each open, so its statements must leave existing tables and their rows alone. A stamp is
// kept once per account, an item once per account and href.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    number INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, kind TEXT NOT NULL, url TEXT NOT NULL,
    user TEXT NOT NULL, allow_http INTEGER NOT NULL, token TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS items(
    account INTEGER NOT NULL REFERENCES accounts(number) ON DELETE CASCADE, href TEXT NOT NULL,
    uid TEXT NOT NULL, kind INTEGER NOT NULL, oid INTEGER NOT NULL, etag TEXT NOT NULL,
    remote_text TEXT NOT NULL, device_text TEXT NOT NULL, hash INTEGER NOT NULL,
    PRIMARY KEY(account, href));
CREATE TABLE IF NOT EXISTS stamps(
    account INTEGER PRIMARY KEY REFERENCES accounts(number) ON DELETE CASCADE, stamp TEXT NOT NULL,
    trust INTEGER NOT NULL, listed INTEGER NOT NULL);
)sql";

const char* kindName(AccountKind kind) {
    return kind == AccountKind::CalDav ? "caldav" : "vdir";
}

// The column numbers follow the SELECT in accounts(), so the two change together. A stored kind
// other than "caldav" is read as a vdir.
Account readAccount(const sql::Statement& q) {
    Account a;
    a.number = q.integer(0);
    a.name = std::string(q.utf8(1));
    a.kind = q.utf8(2) == "caldav" ? AccountKind::CalDav : AccountKind::Vdir;
    a.url = std::string(q.utf8(3));
    a.user = std::string(q.utf8(4));
    a.allowHttp = q.integer(5) != 0;
    return a;
}

} // namespace

std::filesystem::path syncStatePath(const std::filesystem::path& root) {
    return root / "sync.db";
}

SyncState::SyncState(std::unique_ptr<sql::Connection> connection) : connection_(std::move(connection)) {}

std::unique_ptr<SyncState> SyncState::open(const std::filesystem::path& root, std::string& error) {
    std::unique_ptr<sql::Connection> c = objstore::openConnection(syncStatePath(root).string(), error);
    if (!c)
        return nullptr;
    if (!c->exec("PRAGMA foreign_keys = ON", error) || !c->exec(schema, error)) {
        error = syncStatePath(root).string() + ": " + error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SyncState>(new SyncState(std::move(c)));
}

std::vector<Account> SyncState::accounts() {
    std::vector<Account> out;
    sql::Statement* q =
        connection_->cached("SELECT number, name, kind, url, user, allow_http FROM accounts ORDER BY number");
    // The loop ends on an error as it does after the last row; the caller then gets the accounts
    // read until there.
    while (q && q->step() == sql::Statement::Step::Row)
        out.push_back(readAccount(*q));
    return out;
}

std::optional<Account> SyncState::account(const std::string& name) {
    for (Account& a : accounts())
        if (a.name == name)
            return a;
    return std::nullopt;
}

bool SyncState::addAccount(Account& account) {
    sql::Statement* q =
        connection_->cached("INSERT INTO accounts(name, kind, url, user, allow_http) VALUES (?, ?, ?, ?, ?)");
    if (!q)
        return false;
    q->bindUtf8(1, account.name).bindUtf8(2, kindName(account.kind)).bindUtf8(3, account.url);
    q->bindUtf8(4, account.user).bind(5, std::int64_t{account.allowHttp});
    if (!q->run())
        return false;
    // SQLite numbers a new row one above the highest present: after accounts 1 and 2 comes 3. The
    // number is written back only once the row is in.
    account.number = connection_->lastInsertId();
    return true;
}

bool SyncState::removeAccount(const std::string& name) {
    sql::Statement* q = connection_->cached("DELETE FROM accounts WHERE name = ?");
    if (!q)
        return false;
    q->bindUtf8(1, name);
    // SQLite's change count leaves out rows deleted by cascade: an account with fifty items still
    // counts 1, and an unknown name counts 0 and gives false.
    return q->run() && connection_->changes() == 1;
}

bool SyncState::items(const std::string& account, std::map<std::string, ItemState>& out) {
    // An account without items, or an unknown one, gives true and an empty map. After false the
    // map may hold the rows read before the error.
    out.clear();
    sql::Statement* q =
        connection_->cached("SELECT href, uid, kind, oid, etag, remote_text, device_text, hash FROM items "
                            "WHERE account = (SELECT number FROM accounts WHERE name = ?)");
    if (!q)
        return false;
    q->bindUtf8(1, account);
    for (;;) {
        sql::Statement::Step step = q->step();
        if (step == sql::Statement::Step::Done)
            return true;
        if (step == sql::Statement::Step::Error)
            return false;
        ItemState item;
        item.href = std::string(q->utf8(0));
        item.uid = std::string(q->utf8(1));
        item.kind = static_cast<poom::ItemKind>(q->integer(2));
        item.oid = static_cast<CEOID>(q->integer(3));
        item.etag = std::string(q->utf8(4));
        item.remoteText = std::string(q->utf8(5));
        item.deviceText = std::string(q->utf8(6));
        // SQLite integers are signed, so putItem stores the same 64 bits as a signed number:
        // 0xFFFFFFFFFFFFFFFF is kept as -1, and this cast gives it back.
        item.hash = static_cast<std::uint64_t>(q->integer(7));
        // The map's key is copied from item.href before the item is moved from, since a pair
        // builds its first member before its second.
        out.emplace(item.href, std::move(item));
    }
}

bool SyncState::claimedOids(std::set<CEOID>& out) {
    // Rows with oid 0 have no item on the device and are left out. The set is added to, not
    // cleared.
    sql::Statement* q = connection_->cached("SELECT oid FROM items WHERE oid != 0");
    if (!q)
        return false;
    for (;;) {
        sql::Statement::Step step = q->step();
        if (step != sql::Statement::Step::Row)
            return step == sql::Statement::Step::Done;
        out.insert(static_cast<CEOID>(q->integer(0)));
    }
}

// Replaces the whole row of the same account and href, so `item` must carry the unchanged fields
// too. For an unknown account the subselect gives NULL, which the NOT NULL column refuses.
bool SyncState::putItem(const std::string& account, const ItemState& item) {
    sql::Statement* q = connection_->cached(
        "INSERT OR REPLACE INTO items(account, href, uid, kind, oid, etag, remote_text, device_text, hash) "
        "VALUES ((SELECT number FROM accounts WHERE name = ?), ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!q)
        return false;
    q->bindUtf8(1, account).bindUtf8(2, item.href).bindUtf8(3, item.uid);
    q->bind(4, std::int64_t{static_cast<int>(item.kind)}).bind(5, static_cast<std::int64_t>(item.oid));
    q->bindUtf8(6, item.etag).bindUtf8(7, item.remoteText).bindUtf8(8, item.deviceText);
    q->bind(9, static_cast<std::int64_t>(item.hash));
    return q->run();
}

bool SyncState::eraseItem(const std::string& account, const std::string& href) {
    sql::Statement* q = connection_->cached(
        "DELETE FROM items WHERE account = (SELECT number FROM accounts WHERE name = ?) AND href = ?");
    if (!q)
        return false;
    q->bindUtf8(1, account).bindUtf8(2, href);
    // Deleting a row that is not there is no error in SQLite.
    return q->run();
}

std::string SyncState::token(const std::string& account) {
    sql::Statement* q = connection_->cached("SELECT token FROM accounts WHERE name = ?");
    if (!q)
        return {};
    q->bindUtf8(1, account);
    // Only one step is made, so the cached statement still stands on its row; the returned string
    // is built before this goes out of scope.
    sql::ResetAfter reset(q);
    return q->step() == sql::Statement::Step::Row ? std::string(q->utf8(0)) : std::string();
}

bool SyncState::setToken(const std::string& account, const std::string& token) {
    sql::Statement* q = connection_->cached("UPDATE accounts SET token = ? WHERE name = ?");
    if (!q)
        return false;
    q->bindUtf8(1, token).bindUtf8(2, account);
    return q->run();
}

bool SyncState::hashes(const std::string& account, std::vector<ItemHash>& out) {
    sql::Statement* q = connection_->cached(
        "SELECT oid, kind, hash FROM items WHERE account = (SELECT number FROM accounts WHERE name = ?)");
    if (!q)
        return false;
    q->bindUtf8(1, account);
    for (;;) {
        sql::Statement::Step step = q->step();
        if (step != sql::Statement::Step::Row)
            return step == sql::Statement::Step::Done;
        // Rows with oid 0 are included here, unlike in claimedOids, and `out` is added to, not
        // cleared.
        out.push_back({static_cast<CEOID>(q->integer(0)), static_cast<poom::ItemKind>(q->integer(1)),
                       static_cast<std::uint64_t>(q->integer(2))});
    }
}

ServerStamp SyncState::stamp(const std::string& account) {
    ServerStamp out;
    sql::Statement* q = connection_->cached("SELECT stamp, trust, listed FROM stamps WHERE account = "
                                            "(SELECT number FROM accounts WHERE name = ?)");
    if (!q)
        return out;
    q->bindUtf8(1, account);
    sql::ResetAfter reset(q);
    if (q->step() == sql::Statement::Step::Row) {
        out.stamp = std::string(q->utf8(0));
        out.trust = static_cast<int>(q->integer(1));
        out.listed = q->integer(2);
    }
    // Without a row the defaults stand: an empty stamp, trust 0 and listed 0.
    return out;
}

// The row is replaced whole, so a trust of -1 lasts only as long as the caller passes it again
// with each new stamp.
bool SyncState::setStamp(const std::string& account, const ServerStamp& stamp) {
    sql::Statement* q = connection_->cached("INSERT OR REPLACE INTO stamps(account, stamp, trust, listed) "
                                            "VALUES ((SELECT number FROM accounts WHERE name = ?), ?, ?, ?)");
    if (!q)
        return false;
    q->bindUtf8(1, account).bindUtf8(2, stamp.stamp);
    q->bind(3, std::int64_t{stamp.trust}).bind(4, stamp.listed);
    return q->run();
}

} // namespace calsync
