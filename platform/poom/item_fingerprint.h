// A fingerprint of each stored appointment (with its exceptions) and task: a hash of every column
// the store keeps for it, so that a caller that remembered the fingerprints can tell which items
// changed since, without reading the items themselves.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "poom/item_data.h"
#include "sql/connection.h"

namespace poom {

struct ItemFingerprint {
    ItemKind kind = ItemKind::Appointment;
    std::string uid;
    std::uint64_t hash = 0;
};

// Every appointment and task by oid; false when the store cannot be read.
bool fingerprintItems(sql::Connection& connection, std::unordered_map<CEOID, ItemFingerprint>& items);

} // namespace poom
