// The device's sync state, a database of its own in the device directory (sync.db): the accounts,
// and per account what each item was at its last sync on both sides. The server's text of an item
// is kept whole, so that what the device does not show survives the device's edits (ical_merge.h);
// the device's text and a fingerprint of its stored rows tell what the device changed since.
// No password is ever kept here (credentials.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "poom/item_data.h"
#include "sql/connection.h"

namespace calsync {

enum class AccountKind { Vdir, CalDav };

struct Account {
    std::string name;
    AccountKind kind = AccountKind::Vdir;
    std::string url;  // the vdir's absolute directory, or the calendar collection's URL
    std::string user; // CalDAV only
    bool allowHttp = false;
    std::int64_t number = 0; // order of adding: the first account takes the device's new items
};

// One item as it was after its last sync.
struct ItemState {
    std::string href; // the server's name of it: a vdir's file name, a CalDAV resource's path
    std::string uid;
    poom::ItemKind kind = poom::ItemKind::Appointment;
    CEOID oid = 0;          // 0: the server's item is not kept on the device (not a calendar item)
    std::string etag;       // the server's version
    std::string remoteText; // the server's text
    std::string deviceText; // the device's export of it
    std::uint64_t hash = 0; // poom::fingerprintItems of it
};

// An item's device side at its last sync, without its texts.
struct ItemHash {
    CEOID oid = 0;
    poom::ItemKind kind = poom::ItemKind::Appointment;
    std::uint64_t hash = 0;
};

// The server's stamp (Remote::stamp) kept with the token of a listing, and what is known of this
// server's stamps: 1 once a change came with a new stamp, -1 (for good: they are not used again)
// once a change came under an unchanged one, 0 until either was seen.
struct ServerStamp {
    std::string stamp;
    int trust = 0;
    std::int64_t listed = 0; // when the listing was made, in seconds since 1970 (the host's clock)
};

class SyncState {
public:
    // Opens (creating when missing) the sync database of the device in `root`.
    static std::unique_ptr<SyncState> open(const std::filesystem::path& root, std::string& error);

    sql::Connection& connection() { return *connection_; }
    std::string lastError() const { return connection_->lastError(); }

    std::vector<Account> accounts();
    std::optional<Account> account(const std::string& name);
    bool addAccount(Account& account); // fails when the name is taken
    bool removeAccount(const std::string& name);

    // By href.
    bool items(const std::string& account, std::map<std::string, ItemState>& out);
    // The oids every account keeps.
    bool claimedOids(std::set<CEOID>& out);
    bool putItem(const std::string& account, const ItemState& item);
    bool eraseItem(const std::string& account, const std::string& href);

    // Every item of the account, without its texts.
    bool hashes(const std::string& account, std::vector<ItemHash>& out);
    ServerStamp stamp(const std::string& account);
    bool setStamp(const std::string& account, const ServerStamp& stamp);

    // The server's sync token for the next incremental listing; empty for none.
    std::string token(const std::string& account);
    bool setToken(const std::string& account, const std::string& token);

private:
    explicit SyncState(std::unique_ptr<sql::Connection> connection);
    std::unique_ptr<sql::Connection> connection_;
};

// The sync database's path in the device directory `root`.
std::filesystem::path syncStatePath(const std::filesystem::path& root);

} // namespace calsync
