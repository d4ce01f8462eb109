#include "kernel/busy_threads.h"

#include <atomic>

namespace kernel::busy {
namespace {

std::atomic<int> atWork{0};
// Whether the calling thread is one of those counted, and how deep in waits it is.
thread_local bool counted = false;
thread_local int waitDepth = 0;

} // namespace

int count() {
    return atWork.load();
}

Waiting::Waiting() : counted_(counted) {
    if (counted_ && waitDepth++ == 0) {
        atWork.fetch_sub(1);
    }
}

Waiting::~Waiting() {
    if (counted_ && --waitDepth == 0) {
        atWork.fetch_add(1);
    }
}

void starting() {
    atWork.fetch_add(1);
}

void running() {
    counted = true;
}

void ended() {
    if (counted) {
        counted = false;
        atWork.fetch_sub(1);
    }
}

void abandoned() {
    atWork.fetch_sub(1);
}

} // namespace kernel::busy
