/*
 * Holds the one mutex and condition of all waitable objects, each created on first use.
 */
#include "kernel/waitable.h"

namespace kernel {

std::mutex& Waitable::lock() {
    static std::mutex instance;
    return instance;
}

std::condition_variable& Waitable::condition() {
    static std::condition_variable instance;
    return instance;
}

void Waitable::notifyAll() {
    condition().notify_all();
}

} // namespace kernel
