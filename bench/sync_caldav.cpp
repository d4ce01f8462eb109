// Syncing with a CalDAV server: a local Radicale (started here on 127.0.0.1, as the tests do)
// holding 5,000 items that calgen writes (4,000 single appointments, 500 series with their changed
// and deleted occurrences, 500 tasks). The first sync of an empty device takes them all; an
// incremental sync with nothing changed asks the server for its stamp (the collection's
// getlastmodified) and compares the store's fingerprints with the sync state's. The server's own
// answers are measured apart: its stamp, its sync token and its ctag (each over all its items).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "store_calendar.h"
#include "support/radicale_server.h"
#include "sync/caldav_remote.h"
#include "sync/sync_engine.h"

namespace {

struct Server {
    support::RadicaleServer radicale;
    std::string calendar;

    Server() {
        if (!radicale.running())
            bench::fail("radicale did not start (scripts/deps installs it)");
        support::TempDir files;
        support::RunResult generated =
            support::run({(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                           "tools" / "calgen")
                              .string(),
                          "--appointments", "4000", "--series", "500", "--tasks", "500", "--from", "2024",
                          "--years", "2"});
        if (generated.exitCode != 0)
            bench::fail("calgen failed: " + generated.err);
        // A whole calendar put to a collection's URL becomes that calendar, one item per UID.
        std::string path = std::string("/") + radicale.user + "/bench/";
        support::HttpReply put = radicale.request("PUT", path, generated.out);
        if (put.status / 100 != 2)
            bench::fail("the calendar could not be put on the server: " + std::to_string(put.status) +
                        put.body);
        calendar = radicale.origin() + path;
    }
};

Server& server() {
    static Server s;
    return s;
}

struct Device {
    std::unique_ptr<support::TempDevice> device;
    std::unique_ptr<calsync::SyncState> state;
    calsync::Account account;

    Device() {
        device = std::make_unique<support::TempDevice>(bench::benchmarkClock());
        if (!device->isOpen())
            bench::fail("no temporary device");
        bench::prepareDevice();
        std::string error;
        state = calsync::SyncState::open(device->path(), error);
        if (!state)
            bench::fail(error);
        account.name = "bench";
        account.kind = calsync::AccountKind::CalDav;
        account.url = server().calendar;
        account.user = support::RadicaleServer::user;
        if (!state->addAccount(account))
            bench::fail("the account cannot be added");
    }
    ~Device() {
        state.reset();
        objstore::Store::detach();
    }

    calsync::SyncSummary sync() {
        calsync::CalDavRemote remote(account.url, account.user, support::RadicaleServer::password, false);
        calsync::SyncSummary summary;
        std::string error;
        if (!calsync::syncAccount(*state, account, remote, calsync::SyncOptions{}, summary, error))
            bench::fail("the sync failed: " + error);
        return summary;
    }
};

void firstSync(benchmark::State& state) {
    server();
    calsync::SyncSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        state.ResumeTiming();
        summary = device->sync();
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
    state.counters["in"] = summary.in;
    state.counters["problems"] = static_cast<double>(summary.problems.size());
}
BENCHMARK(firstSync)->Unit(benchmark::kMillisecond)->Iterations(1);

void incrementalSyncNothingChanged(benchmark::State& state) {
    server();
    Device device;
    calsync::SyncSummary first = device.sync();
    calsync::SyncSummary summary;
    for (auto _ : state)
        summary = device.sync();
    state.counters["items"] = first.in;
    state.counters["moved"] = summary.in + summary.out + summary.deleted + summary.conflicts;
}
BENCHMARK(incrementalSyncNothingChanged)->Unit(benchmark::kMillisecond);

// The next run after one item changed on the server: the stamp moved, so the listing with the
// token, one multiget and the item into the store. The change is made outside the timing, and a
// second before it so that the stamp of the run before it counts.
void incrementalSyncOneChangedOnServer(benchmark::State& state) {
    Server& s = server();
    Device device;
    device.sync();
    std::string path = s.calendar.substr(s.radicale.origin().size());
    calsync::CalDavRemote remote(device.account.url, device.account.user, support::RadicaleServer::password,
                                 false);
    std::map<std::string, std::string> etags;
    std::string token, error;
    if (!remote.list(etags, token, error) || etags.empty())
        bench::fail("the calendar cannot be listed: " + error);
    std::string href = etags.begin()->first;
    std::string text = s.radicale.request("GET", href).body;
    calsync::SyncSummary summary;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        std::string changed = text;
        std::size_t at = changed.find("SUMMARY:");
        if (at == std::string::npos)
            bench::fail("the item has no SUMMARY");
        changed.insert(at + 8, std::to_string(++round) + " ");
        if (s.radicale.request("PUT", href, changed).status / 100 != 2)
            bench::fail("the item cannot be changed on the server");
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        state.ResumeTiming();
        summary = device.sync();
    }
    state.counters["in"] = summary.in;
}
BENCHMARK(incrementalSyncOneChangedOnServer)->Unit(benchmark::kMillisecond)->Iterations(5);

// The server's part of the incremental run alone: Radicale answering whether anything changed
// (the collection's sync token), which it computes over all its items.
void serverAnswersItsSyncToken(benchmark::State& state) {
    Server& s = server();
    std::string path = s.calendar.substr(s.radicale.origin().size());
    std::string body = "<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\"><D:prop><D:sync-token/></D:prop>"
                       "</D:propfind>";
    for (auto _ : state) {
        support::HttpReply reply = s.radicale.request("PROPFIND", path, body, "application/xml");
        if (reply.status != 207)
            bench::fail("PROPFIND failed: " + std::to_string(reply.status));
    }
}
BENCHMARK(serverAnswersItsSyncToken)->Unit(benchmark::kMillisecond);

// A Depth-0 PROPFIND of one property of the collection, as a run's first question could be.
void serverAnswers(benchmark::State& state, const char* property) {
    Server& s = server();
    std::string path = s.calendar.substr(s.radicale.origin().size());
    std::string body = std::string("<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\" "
                                   "xmlns:CS=\"http://calendarserver.org/ns/\"><D:prop>") +
                       property + "</D:prop></D:propfind>";
    for (auto _ : state) {
        support::HttpReply reply = s.radicale.request("PROPFIND", path, body, "application/xml");
        if (reply.status != 207)
            bench::fail("PROPFIND failed: " + std::to_string(reply.status));
    }
}
BENCHMARK_CAPTURE(serverAnswers, itsStamp, "<D:getlastmodified/>")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(serverAnswers, itsCtag, "<CS:getctag/>")->Unit(benchmark::kMillisecond);

} // namespace
