#include "sync/sync_engine.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <unordered_map>

#include "objstore/store.h"
#include "poom/calendar_export.h"
#include "poom/calendar_import.h"
#include "poom/category_list.h"
#include "poom/item_fingerprint.h"
#include "poom/item_store.h"
#include "sql/transaction.h"
#include "sync/ical_merge.h"

namespace calsync {

namespace {

using poom::ItemKind;

constexpr std::size_t batchSize = 100;
// How long a listing's stamp may stand for the server's state without a listing.
constexpr std::int64_t stampTrustSeconds = 3600;

std::string newUid() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string uid;
    for (int part = 0; part < 2; ++part)
        for (std::uint64_t v = random(), i = 0; i < 16; ++i, v >>= 4)
            uid += hex[v & 15];
    return uid + "@daywarden";
}

// A device item held whole, to be saved again as a conflict copy.
struct HeldItem {
    ItemKind kind = ItemKind::Appointment;
    poom::AppointmentData appointment;
    std::vector<poom::ExceptionData> exceptions;
    poom::TaskData task;
};

bool hold(sql::Connection& c, ItemKind kind, CEOID oid, HeldItem& held) {
    held.kind = kind;
    if (kind == ItemKind::Task)
        return poom::items::load(c, oid, held.task);
    return poom::items::load(c, oid, held.appointment) &&
           (held.appointment.rule.empty() || poom::items::loadExceptions(c, oid, held.exceptions));
}

// Saves the held item as a new item with a UID of its own; its oid, 0 on a fault.
CEOID saveCopy(sql::Connection& c, HeldItem& held, objstore::ChangeSet& changes) {
    if (held.kind == ItemKind::Task) {
        held.task.oid = 0;
        held.task.uid = newUid();
        held.task.subject = conflictCopySubject(held.task.subject);
        return poom::items::save(c, held.task, changes) ? held.task.oid : 0;
    }
    held.appointment.oid = 0;
    held.appointment.uid = newUid();
    held.appointment.subject = conflictCopySubject(held.appointment.subject);
    return poom::items::saveSeries(c, held.appointment, held.exceptions, changes) ? held.appointment.oid : 0;
}

class Run {
public:
    Run(SyncState& state, const Account& account, Remote& remote, const SyncOptions& options,
        SyncSummary& summary, std::string& error)
        : state_(state), account_(account), remote_(remote), options_(options), summary_(summary),
          error_(error) {}

    bool run();

private:
    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }
    bool storeFault() { return fail("the device's store could not be written"); }
    void problem(const std::string& href, const std::string& what) {
        summary_.problems.push_back(href + ": " + what);
    }
    void progress(const char* what, std::size_t done, std::size_t total) {
        if (options_.progress)
            options_.progress(what, done, total);
    }

    bool deviceGone(const ItemState& row) const {
        if (row.oid == 0)
            return false;
        auto found = device_.find(row.oid);
        return found == device_.end() || found->second.kind != row.kind;
    }
    // Whether the device changed the item since the last sync; `now` gets its text then.
    bool deviceChanged(const ItemState& row, std::string& now);

    bool flush(); // the rows waiting to be written into the sync state
    void keep(ItemState row) {
        touched_.insert(row.oid);
        pending_.push_back(std::move(row));
    }

    bool removeDeviceItem(const ItemState& row);
    bool takeRemoteDeletions();
    bool sendDeviceChanges();
    bool takeRemoteChanges();
    bool takeRemoteItem(sql::Connection& c, objstore::ChangeSet& changes, const RemoteItem& item);
    bool sendNewItems();
    bool updateHashes();
    bool readDevice(); // the device's fingerprints into device_
    // Whether the device's items are as the last sync left them (`same`); false on a fault.
    bool deviceUnchanged(bool& same);

    SyncState& state_;
    const Account& account_;
    Remote& remote_;
    const SyncOptions& options_;
    SyncSummary& summary_;
    std::string& error_;

    std::map<std::string, ItemState> rows_;                   // the last sync, by href
    std::map<std::string, std::string> etags_;                // the server now
    std::unordered_map<CEOID, poom::ItemFingerprint> device_; // the device now
    std::set<std::string> toFetch_;
    std::set<CEOID> touched_;   // items this run wrote or recorded
    std::vector<CEOID> copies_; // conflict copies, to be sent to this account's server
    std::vector<ItemState> pending_;
    std::vector<std::string> erased_;
};

bool Run::deviceChanged(const ItemState& row, std::string& now) {
    if (row.oid == 0)
        return false;
    auto found = device_.find(row.oid);
    if (found == device_.end() || found->second.hash == row.hash)
        return false;
    sql::Connection* c = objstore::Store::connection();
    if (!c || !poom::exportItem(*c, row.kind, row.oid, now))
        return false;
    if (now == row.deviceText) {
        // Rows changed that the device's text does not show (its expansion, say): only the
        // fingerprint needs to follow.
        ItemState same = row;
        same.hash = found->second.hash;
        keep(std::move(same));
        return false;
    }
    return true;
}

bool Run::flush() {
    if (pending_.empty() && erased_.empty())
        return true;
    sql::Transaction transaction(state_.connection(), sql::Transaction::Kind::Write);
    if (!transaction.isActive())
        return fail("the sync state cannot be written: " + state_.lastError());
    for (const ItemState& row : pending_)
        if (!state_.putItem(account_.name, row))
            return fail("the sync state cannot be written: " + state_.lastError());
    for (const std::string& href : erased_)
        if (!state_.eraseItem(account_.name, href))
            return fail("the sync state cannot be written: " + state_.lastError());
    if (!transaction.commit())
        return fail("the sync state cannot be written: " + state_.lastError());
    pending_.clear();
    erased_.clear();
    return true;
}

bool Run::removeDeviceItem(const ItemState& row) {
    if (row.oid == 0 || deviceGone(row))
        return true;
    return poom::items::write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        return poom::items::remove(c, row.kind, row.oid, changes);
    });
}

// Items the server no longer has: deleted on the device too, unless the device changed them since;
// those go back to the server.
bool Run::takeRemoteDeletions() {
    for (auto& [href, row] : rows_) {
        if (etags_.count(href))
            continue;
        std::string now;
        if (deviceChanged(row, now)) {
            std::string text = mergeDeviceChanges(row.remoteText, row.deviceText, now, options_.policy);
            std::string etag, error;
            WriteResult written = remote_.put(href, text.empty() ? now : text, "", etag, error);
            if (written == WriteResult::Failed)
                return fail(error);
            if (written == WriteResult::Done) {
                ItemState sent = row;
                sent.etag = etag;
                sent.remoteText = text.empty() ? now : text;
                sent.deviceText = now;
                keep(std::move(sent));
                ++summary_.out;
            }
            continue; // made again on the server meanwhile: the next run takes it
        }
        bool existed = row.oid != 0 && !deviceGone(row);
        if (!removeDeviceItem(row))
            return storeFault();
        device_.erase(row.oid);
        erased_.push_back(href);
        summary_.deleted += existed;
    }
    return flush();
}

// Items the device changed or deleted while the server did not.
bool Run::sendDeviceChanges() {
    std::size_t done = 0;
    for (auto& [href, row] : rows_) {
        auto etag = etags_.find(href);
        if (etag == etags_.end() || etag->second != row.etag)
            continue;
        std::string error;
        if (deviceGone(row)) {
            WriteResult removed = remote_.remove(href, row.etag, error);
            if (removed == WriteResult::Failed)
                return fail(error);
            if (removed == WriteResult::Changed) {
                toFetch_.insert(href); // changed meanwhile on the server: its version comes back
                continue;
            }
            erased_.push_back(href);
            ++summary_.deleted;
        } else {
            std::string now;
            if (!deviceChanged(row, now))
                continue;
            std::string text = mergeDeviceChanges(row.remoteText, row.deviceText, now, options_.policy);
            if (text.empty()) {
                problem(href,
                        "the server's text of it cannot be read; the device's text is sent in its place");
                text = now;
            }
            std::string newEtag;
            WriteResult written = remote_.put(href, text, row.etag, newEtag, error);
            if (written == WriteResult::Failed)
                return fail(error);
            if (written == WriteResult::Changed) {
                toFetch_.insert(href);
                continue;
            }
            ItemState sent = row;
            sent.etag = newEtag;
            sent.remoteText = text;
            sent.deviceText = now;
            keep(std::move(sent));
            ++summary_.out;
        }
        if (++done % batchSize == 0 && !flush())
            return false;
    }
    return flush();
}

bool Run::takeRemoteItem(sql::Connection& c, objstore::ChangeSet& changes, const RemoteItem& item) {
    auto known = rows_.find(item.href);
    ItemState* row = known == rows_.end() ? nullptr : &known->second;
    ItemState next;
    next.href = item.href;
    next.etag = item.etag;
    next.remoteText = item.text;
    poom::ParsedCalendar parsed = poom::parseCalendar(item.text, options_.policy);
    for (const std::string& p : parsed.problems)
        problem(item.href, p);
    // One item a file: the first appointment or task, with what shares its UID.
    const poom::ParsedItem* main = nullptr;
    for (const poom::ParsedItem& p : parsed.items)
        if (!main && p.kind != ItemKind::Contact)
            main = &p;
    if (parsed.refusal || !main) {
        if (parsed.refusal)
            problem(item.href, *parsed.refusal);
        else if (parsed.overrides.empty())
            problem(item.href, "holds no event or todo; it is left on the server alone");
        if (row && row->oid != 0 && !deviceGone(*row) &&
            !poom::items::remove(c, row->kind, row->oid, changes))
            return false;
        keep(std::move(next));
        return true;
    }
    next.kind = main->kind;
    std::string uid = main->kind == ItemKind::Task ? main->task.uid : main->appointment.uid;
    if (uid.empty())
        uid = item.href.substr(0, item.href.size() - (item.href.ends_with(".ics") ? 4 : 0)) + "@" +
              account_.name;
    std::vector<poom::ParsedItem> kept;
    for (poom::ParsedItem& p : parsed.items) {
        bool same = &p == main || (p.kind == main->kind &&
                                   (p.kind == ItemKind::Task ? p.task.uid : p.appointment.uid) == uid);
        if (same)
            kept.push_back(std::move(p));
        else
            problem(item.href, "an item of another UID in the same file is left out");
    }
    parsed.items = std::move(kept);
    poom::ParsedItem& mine = parsed.items.front();
    (mine.kind == ItemKind::Task ? mine.task.uid : mine.appointment.uid) = uid;
    next.uid = uid;

    // The device's item of this href, if it still has it: replaced in place, and held whole when
    // the device changed it too.
    CEOID oid = 0;
    std::string now;
    bool conflict = false;
    HeldItem held;
    if (row && row->oid != 0 && !deviceGone(*row)) {
        oid = row->oid;
        if (row->kind != mine.kind) {
            if (!poom::items::remove(c, row->kind, oid, changes))
                return false;
            oid = 0;
        } else if (deviceChanged(*row, now)) {
            conflict = hold(c, row->kind, oid, held);
        }
    }
    if (mine.kind == ItemKind::Task)
        mine.task.oid = oid;
    else
        mine.appointment.oid = oid;
    poom::ImportResult result;
    if (!poom::saveParsed(c, parsed, item.href, result, changes))
        return false;
    for (const std::string& p : result.problems)
        problem(item.href, p);
    next.oid = mine.kind == ItemKind::Task ? mine.task.oid : mine.appointment.oid;
    if (!poom::exportItem(c, next.kind, next.oid, next.deviceText))
        return false;
    if (conflict && next.deviceText != now) {
        CEOID copy = saveCopy(c, held, changes);
        if (!copy)
            return false;
        copies_.push_back(copy);
        touched_.insert(copy);
        ++summary_.conflicts;
    }
    keep(std::move(next));
    ++summary_.in;
    return true;
}

// Items new or changed on the server, and those whose write found them changed there.
bool Run::takeRemoteChanges() {
    for (const auto& [href, etag] : etags_) {
        auto row = rows_.find(href);
        if (row == rows_.end() || row->second.etag != etag)
            toFetch_.insert(href);
    }
    std::vector<std::string> hrefs(toFetch_.begin(), toFetch_.end());
    for (std::size_t first = 0; first < hrefs.size(); first += batchSize) {
        std::vector<std::string> batch(hrefs.begin() + static_cast<long>(first),
                                       hrefs.begin() +
                                           static_cast<long>(std::min(hrefs.size(), first + batchSize)));
        std::vector<RemoteItem> items;
        std::string error;
        if (!remote_.fetch(batch, items, error))
            return fail(error);
        std::size_t keptBefore = pending_.size();
        int inBefore = summary_.in, conflictsBefore = summary_.conflicts;
        std::size_t copiesBefore = copies_.size();
        bool saved = poom::items::write([&](sql::Connection& c, objstore::ChangeSet& changes) {
            for (const RemoteItem& item : items)
                if (!takeRemoteItem(c, changes, item))
                    return false;
            return true;
        });
        if (!saved) {
            // Nothing of the batch is in the store: nothing of it is recorded either.
            pending_.resize(keptBefore);
            copies_.resize(copiesBefore);
            summary_.in = inBefore;
            summary_.conflicts = conflictsBefore;
            return storeFault();
        }
        if (!flush())
            return false;
        progress("in", std::min(hrefs.size(), first + batchSize), hrefs.size());
    }
    return true;
}

// The device's items that no account keeps: new on the device, or conflict copies of this run.
bool Run::sendNewItems() {
    std::set<CEOID> claimed;
    if (!state_.claimedOids(claimed))
        return fail("the sync state cannot be read: " + state_.lastError());
    std::vector<CEOID> fresh;
    if (options_.takesNewItems) {
        for (const auto& [oid, item] : device_)
            if (!claimed.count(oid) && !touched_.count(oid))
                fresh.push_back(oid);
        std::sort(fresh.begin(), fresh.end());
    }
    fresh.insert(fresh.end(), copies_.begin(), copies_.end());
    sql::Connection* c = objstore::Store::connection();
    if (!c)
        return storeFault();
    std::size_t done = 0;
    for (CEOID oid : fresh) {
        ItemState row;
        row.oid = oid;
        auto found = device_.find(oid);
        if (found != device_.end()) {
            row.kind = found->second.kind;
            row.uid = found->second.uid;
        } else if (std::optional<ItemKind> kind = poom::items::kindOf(*c, oid)) {
            // A conflict copy of this run.
            row.kind = *kind;
            poom::AppointmentData a;
            poom::TaskData t;
            if (row.kind == ItemKind::Task ? poom::items::load(*c, oid, t) : poom::items::load(*c, oid, a))
                row.uid = row.kind == ItemKind::Task ? t.uid : a.uid;
        } else {
            continue;
        }
        // Contacts are not synced; an item deleted on the device during the run is not sent.
        if (row.kind == ItemKind::Contact || poom::items::kindOf(*c, oid) != row.kind)
            continue;
        if (row.uid.empty()) {
            // An item made on the device: it keeps the UID it is sent with.
            row.uid = newUid();
            bool saved = poom::items::write([&](sql::Connection& w, objstore::ChangeSet& changes) {
                if (row.kind == ItemKind::Task) {
                    poom::TaskData t;
                    return poom::items::load(w, oid, t) &&
                           (t.uid = row.uid, poom::items::save(w, t, changes));
                }
                poom::AppointmentData a;
                return poom::items::load(w, oid, a) && (a.uid = row.uid, poom::items::save(w, a, changes));
            });
            if (!saved)
                return storeFault();
        }
        if (!poom::exportItem(*c, row.kind, oid, row.deviceText))
            return storeFault();
        row.href = remote_.hrefFor(row.uid);
        std::string error;
        WriteResult written = remote_.put(row.href, row.deviceText, "", row.etag, error);
        if (written == WriteResult::Changed) {
            row.href = remote_.hrefFor(newUid());
            written = remote_.put(row.href, row.deviceText, "", row.etag, error);
        }
        if (written == WriteResult::Failed)
            return fail(error);
        if (written != WriteResult::Done)
            continue;
        row.remoteText = row.deviceText;
        keep(std::move(row));
        ++summary_.out;
        if (++done % batchSize == 0) {
            if (!flush())
                return false;
            progress("out", done, fresh.size());
        }
    }
    return flush();
}

// The fingerprints of every item this run wrote, as the store has them now.
bool Run::updateHashes() {
    if (touched_.empty())
        return true;
    sql::Connection* c = objstore::Store::connection();
    if (!c)
        return storeFault();
    std::unordered_map<CEOID, poom::ItemFingerprint> now;
    {
        sql::Transaction reading(*c, sql::Transaction::Kind::Read);
        if (!reading.isActive() || !poom::fingerprintItems(*c, now))
            return fail("the device's store cannot be read");
    }
    std::map<std::string, ItemState> rows;
    if (!state_.items(account_.name, rows))
        return fail("the sync state cannot be read: " + state_.lastError());
    for (auto& [href, row] : rows) {
        if (!touched_.count(row.oid))
            continue;
        auto found = now.find(row.oid);
        if (found != now.end() && found->second.hash != row.hash) {
            row.hash = found->second.hash;
            pending_.push_back(row);
        }
    }
    return flush();
}

bool Run::readDevice() {
    sql::Connection* c = objstore::Store::connection();
    // The categories' database is made outside any transaction, before the items' writes add to it.
    if (!c || !poom::items::ensureDatabases() || poom::categories::database() == 0)
        return fail("the device's store cannot be opened");
    device_.clear();
    sql::Transaction reading(*c, sql::Transaction::Kind::Read);
    if (!reading.isActive() || !poom::fingerprintItems(*c, device_))
        return fail("the device's store cannot be read");
    return true;
}

bool Run::deviceUnchanged(bool& same) {
    same = false;
    if (!readDevice())
        return false;
    std::vector<ItemHash> kept;
    if (!state_.hashes(account_.name, kept))
        return fail("the sync state cannot be read: " + state_.lastError());
    for (const ItemHash& item : kept) {
        if (item.oid == 0)
            continue;
        auto found = device_.find(item.oid);
        if (found == device_.end() || found->second.kind != item.kind || found->second.hash != item.hash)
            return true;
    }
    if (options_.takesNewItems) {
        std::set<CEOID> claimed;
        if (!state_.claimedOids(claimed))
            return fail("the sync state cannot be read: " + state_.lastError());
        for (const auto& [oid, item] : device_)
            if (!claimed.count(oid))
                return true;
    }
    same = true;
    return true;
}

bool Run::run() {
    std::string token = state_.token(account_.name);
    ServerStamp kept = state_.stamp(account_.name);
    std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The server's stamp tells in one small request that nothing changed there since the token;
    // with nothing changed on the device either the run is done. A server whose stamp was seen to
    // stand still over a change is always listed; any other is listed at least every hour, which
    // is how a stamp that does not follow the items is found out.
    std::optional<std::string> probed;
    if (!token.empty() && !kept.stamp.empty() && kept.trust >= 0 && now >= kept.listed &&
        now - kept.listed < stampTrustSeconds) {
        probed = remote_.stamp();
        if (*probed == kept.stamp) {
            bool same = false;
            if (!deviceUnchanged(same))
                return false;
            if (same)
                return true;
        }
    }
    ServerStamp next = kept;
    // Before the listing: a change meanwhile moves it. A server caught with a stamp that stood still
    // is not asked again.
    next.stamp = probed ? *probed : kept.trust < 0 ? std::string() : remote_.stamp();
    next.listed = now;

    if (!state_.items(account_.name, rows_))
        return fail("the sync state cannot be read: " + state_.lastError());
    for (const auto& [href, row] : rows_)
        etags_[href] = row.etag;
    if (!remote_.list(etags_, token, error_))
        return false;
    // Whether this server's stamps follow its items: a change since the last listing came with a
    // new stamp, or under the old one (then they are never used again).
    bool serverChanged =
        etags_.size() != rows_.size() || std::any_of(rows_.begin(), rows_.end(), [&](const auto& row) {
            auto etag = etags_.find(row.first);
            return etag == etags_.end() || etag->second != row.second.etag;
        });
    if (serverChanged && !kept.stamp.empty() && !next.stamp.empty() && kept.trust >= 0)
        next.trust = next.stamp != kept.stamp ? 1 : -1;
    if (!readDevice())
        return false;
    if (!takeRemoteDeletions() || !sendDeviceChanges() || !takeRemoteChanges() || !sendNewItems() ||
        !updateHashes()) {
        // What was done before the fault is recorded, so that the next run does not do it again.
        std::string fault = error_;
        flush();
        error_ = fault;
        return false;
    }
    if (!state_.setToken(account_.name, token) || !state_.setStamp(account_.name, next))
        return fail("the sync state cannot be written: " + state_.lastError());
    return true;
}

} // namespace

std::u16string conflictCopySubject(const std::u16string& subject) {
    return subject + u" (conflict copy)";
}

bool syncAccount(SyncState& state, const Account& account, Remote& remote, const SyncOptions& options,
                 SyncSummary& summary, std::string& error) {
    Run run(state, account, remote, options, summary, error);
    return run.run();
}

} // namespace calsync
