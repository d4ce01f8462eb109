// `cedev search` on the benchmark calendar, each call a whole process as a user runs it (start,
// device, store, index check, listing): a word that a few hundred appointments contain, an
// accented place name typed without its accent, a text found nowhere, and the tasks. The index is
// built by the first search; rebuilding it (after a change of its version or of the device's
// folding) is measured apart.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "call_timer.h"
#include "objstore/store.h"
#include "store_calendar.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

std::filesystem::path cedevPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "cedev";
}

// One device with the calendar, shared by every benchmark of the run.
struct Fixture {
    support::TempDevice device{bench::benchmarkClock()};
    support::TempDir files;
    Fixture() {
        bench::prepareDevice();
        bench::importCalendar(bench::calendarFile(files.path()));
    }
    support::RunResult search(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {cedevPath().string(), "search"};
        argv.insert(argv.end(), args.begin(), args.end());
        support::RunResult result = support::run(argv, device.environment());
        if (result.exitCode != 0)
            bench::fail("cedev search exited with " + std::to_string(result.exitCode) + ": " + result.err);
        return result;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void searchProcess(benchmark::State& state, std::vector<std::string> args) {
    Fixture& f = fixture();
    f.search(args); // builds the index when it is missing
    bench::CallTimer timer;
    size_t lines = 0;
    for (auto _ : state)
        timer.time([&] {
            support::RunResult result = f.search(args);
            lines = static_cast<size_t>(std::count(result.out.begin(), result.out.end(), '\n'));
        });
    timer.report(state);
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_searchWord(benchmark::State& state) {
    searchProcess(state, {"dentist"});
}
void BM_searchWithoutAccent(benchmark::State& state) {
    searchProcess(state, {"zurich"});
}
void BM_searchNothingFound(benchmark::State& state) {
    searchProcess(state, {"quokka"});
}
void BM_searchTasks(benchmark::State& state) {
    searchProcess(state, {"--tasks", "report"});
}
void BM_searchInAMonth(benchmark::State& state) {
    searchProcess(state, {"review", "--from", "2025-06-01", "--to", "2025-06-30"});
}

// The first search after the index was dropped: every appointment and task folded again.
void BM_searchRebuildingTheIndex(benchmark::State& state) {
    Fixture& f = fixture();
    bench::CallTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        sql::Connection* connection = objstore::Store::connection();
        std::string error;
        if (!connection || !connection->exec("DROP TABLE IF EXISTS cedev_search_meta", error))
            bench::fail("cannot drop the search index: " + error);
        state.ResumeTiming();
        timer.time([&] { f.search({"quokka"}); });
    }
    timer.report(state);
}

BENCHMARK(BM_searchWord)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_searchWithoutAccent)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_searchNothingFound)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_searchTasks)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_searchInAMonth)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_searchRebuildingTheIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
