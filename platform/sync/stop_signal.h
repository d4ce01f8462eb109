// A request to end a sync run at once, as when the program closes: set by the thread that ends the
// run, seen by a request waiting on the network, which it wakes, so that the run fails at once as
// if the server were gone (what it did is kept; the rest follows in the next run).
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>

namespace calsync {

class StopSignal {
public:
    void stop();
    bool stopped() const { return stopped_.load(); }

    // While a watch lives, stop() calls its wake-up (on the stopping thread); a watch made after the
    // stop calls it at once.
    class Watch {
    public:
        Watch(StopSignal* signal, std::function<void()> wake);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        StopSignal* signal_;
        std::list<std::function<void()>>::iterator entry_;
    };

private:
    std::atomic<bool> stopped_{false};
    std::mutex lock_;
    std::list<std::function<void()>> wakers_;
};

} // namespace calsync
