// Times each call of a benchmark's body and reports their median in milliseconds ("median_ms"),
// beside Google Benchmark's mean: the calls differ (a free Sunday against a busy Tuesday), and the
// median says what a user typically waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class CallTimer {
public:
    template <typename Body> void time(Body body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        samples_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty())
            return;
        std::nth_element(samples_.begin(), samples_.begin() + static_cast<long>(samples_.size() / 2),
                         samples_.end());
        state.counters["median_ms"] = samples_[samples_.size() / 2];
    }

private:
    std::vector<double> samples_;
};

} // namespace bench
