// Importing the whole benchmark calendar (see store_calendar.h) into an empty store: reading and
// checking the file, expanding the series and writing everything in one transaction. Each
// iteration gets a fresh device, made outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "store_calendar.h"

namespace {

void importCalendar(benchmark::State& state) {
    support::TempDir files;
    const std::filesystem::path file = bench::calendarFile(files.path());
    poom::ImportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<support::TempDevice>(bench::benchmarkClock());
        if (!device->isOpen())
            bench::fail("no temporary device");
        bench::prepareDevice();
        state.ResumeTiming();

        result = bench::importCalendar(file);

        state.PauseTiming();
        objstore::Store::detach();
        device.reset();
        state.ResumeTiming();
    }
    state.counters["appointments"] = result.appointments;
    state.counters["tasks"] = result.tasks;
    state.counters["problems"] = static_cast<double>(result.problems.size());
    for (std::size_t i = 0; i < result.problems.size() && i < 5; ++i)
        std::fprintf(stderr, "import problem: %s\n", result.problems[i].c_str());
}
// One import per repetition: scripts/bench asks for five (--benchmark_repetitions) and their median.
BENCHMARK(importCalendar)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
