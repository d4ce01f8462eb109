#include "sync/stop_signal.h"

namespace calsync {

void StopSignal::stop() {
    std::lock_guard guard(lock_);
    stopped_ = true;
    for (const std::function<void()>& wake : wakers_)
        wake();
}

StopSignal::Watch::Watch(StopSignal* signal, std::function<void()> wake) : signal_(signal) {
    if (!signal_)
        return;
    std::lock_guard guard(signal_->lock_);
    entry_ = signal_->wakers_.insert(signal_->wakers_.end(), std::move(wake));
    if (signal_->stopped_)
        (*entry_)();
}

StopSignal::Watch::~Watch() {
    if (!signal_)
        return;
    // Under the lock: a stop() in progress is done with this wake-up before it goes.
    std::lock_guard guard(signal_->lock_);
    signal_->wakers_.erase(entry_);
}

} // namespace calsync
