/*
 * Keeps one process-wide list of functions and calls them in the order they were added.
 */
#include "kernel/thread_exit.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kernel {
namespace {

struct Hooks {
    std::mutex lock;
    std::vector<ThreadExitHook> hooks;
};

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

} // namespace

void addThreadExitHook(ThreadExitHook hook) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    if (hook != nullptr && std::find(h.hooks.begin(), h.hooks.end(), hook) == h.hooks.end())
        h.hooks.push_back(hook);
}

void runThreadExitHooks() {
    // The hooks run from a copy with the lock free, so a hook may add another; that one runs from
    // the next call on.
    std::vector<ThreadExitHook> copy;
    {
        Hooks& h = hooks();
        std::lock_guard guard(h.lock);
        copy = h.hooks;
    }
    for (ThreadExitHook hook : copy)
        hook();
}

} // namespace kernel
