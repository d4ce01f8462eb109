// The date arithmetic the views run for every day they show: stepping by days, converting to and
// from the store's automation dates, and week numbers.
#include <benchmark/benchmark.h>

#include "core/dates.h"

namespace {

SYSTEMTIME day(WORD year, WORD month, WORD dayOfMonth) {
    SYSTEMTIME date{};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = dayOfMonth;
    date.wHour = 9;
    date.wMinute = 30;
    return date;
}

void stepDays(benchmark::State& state) {
    SYSTEMTIME date = day(2024, 2, 28);
    LONGLONG step = 1;
    for (auto _ : state) {
        addDays(date, step);
        step = -step; // back and forth over the leap day
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(stepDays);

void oleDateRoundTrip(benchmark::State& state) {
    SYSTEMTIME date = day(2024, 12, 31);
    for (auto _ : state) {
        DATE value = toOleDate(date);
        benchmark::DoNotOptimize(value);
        fromOleDate(date, value);
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(oleDateRoundTrip);

void weekNumbers(benchmark::State& state) {
    SYSTEMTIME dates[12];
    for (int i = 0; i < 12; ++i)
        dates[i] = day(static_cast<WORD>(2020 + i % 6), static_cast<WORD>(1 + i), 1);
    for (auto _ : state)
        for (const SYSTEMTIME& date : dates)
            benchmark::DoNotOptimize(isoWeekNumber(date));
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(weekNumbers);

} // namespace
