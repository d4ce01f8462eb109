// The locale calls a view makes for every row and title it draws: the short date, a time from a
// picture, a locale value and a string comparison, on a temporary device's default locale.
#include <benchmark/benchmark.h>

#include "support/temp_device.h"
#include "winnls.h"

namespace {

// Shared by the date and time benchmarks: 29 February 2024, 14:05:09.
const SYSTEMTIME sample = support::makeTime(2024, 2, 29, 14, 5, 9);

void shortDate(benchmark::State& state) {
    // Not named again, but it has to live until the loop ends, since the calls use its locale.
    support::TempDevice device;
    WCHAR text[64];
    for (auto _ : state) {
        // The 64 counts characters, terminator included. A result of 0 means failure, and the run
        // is then reported as an error.
        if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &sample, nullptr, text, 64) == 0) {
            state.SkipWithError("GetDateFormatW failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(shortDate);

void timePicture(benchmark::State& state) {
    support::TempDevice device;
    WCHAR text[64];
    for (auto _ : state) {
        // The picture asks for a 12-hour clock without leading zero or seconds, so 14:05:09 gives
        // 2:05 and the afternoon marker.
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &sample, u"h:mm tt", text, 64) == 0) {
            state.SkipWithError("GetTimeFormatW failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(timePicture);

void localeInfo(benchmark::State& state) {
    support::TempDevice device;
    const LCTYPE types[] = {LOCALE_SSHORTDATE, LOCALE_STIMEFORMAT, LOCALE_IFIRSTDAYOFWEEK, LOCALE_SDAYNAME1};
    WCHAR text[80];
    for (auto _ : state) {
        for (LCTYPE type : types) {
            if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 80) == 0) {
                state.SkipWithError("GetLocaleInfoW failed");
                // A break here would leave only the inner loop.
                return;
            }
            benchmark::DoNotOptimize(text);
        }
    }
    // Each iteration makes four calls, so the item rate counts single lookups.
    state.SetItemsProcessed(state.iterations() * std::size(types));
}
BENCHMARK(localeInfo);

void compareStrings(benchmark::State& state) {
    support::TempDevice device;
    for (auto _ : state) {
        // Ignoring case, the strings agree over all 19 characters of the first, so the second's
        // extra words decide and the result is CSTR_LESS_THAN (1); 0 is kept for failure.
        int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"Dentist appointment", -1,
                                   u"dentist Appointment at four", -1);
        if (order == 0) {
            state.SkipWithError("CompareStringW failed");
            break;
        }
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(compareStrings);

} // namespace
