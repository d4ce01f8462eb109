// Reading a calendar whose size is one long part: a SUMMARY of N bytes, or N parameters on one
// line. Reading must be linear in the file's size: Google Benchmark fits the times to O(N).
#include <benchmark/benchmark.h>

#include <string>

#include "poom/calendar_import.h"

namespace {

std::string withSummary(std::size_t bytes) {
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nSUMMARY:";
    for (std::size_t n = 0; n < bytes; n += 74)
        text += std::string(74, 'a') + "\r\n ";
    return text + "x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string withParameters(std::size_t count) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20240605T100000\r\nSUMMARY";
    for (std::size_t n = 0; n < count; ++n)
        text += ";X-P" + std::to_string(n) + "=v";
    return text + ":x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void longSummary(benchmark::State& state) {
    const std::string text = withSummary(static_cast<std::size_t>(state.range(0)));
    const poom::TimeZonePolicy zone;
    for (auto _ : state)
        benchmark::DoNotOptimize(poom::parseCalendar(text, zone));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(longSummary)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void manyParameters(benchmark::State& state) {
    const std::string text = withParameters(static_cast<std::size_t>(state.range(0)));
    const poom::TimeZonePolicy zone;
    for (auto _ : state)
        benchmark::DoNotOptimize(poom::parseCalendar(text, zone));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(manyParameters)
    ->RangeMultiplier(4)
    ->Range(6250, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
