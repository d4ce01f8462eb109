// Objects a thread can wait for. All of them share one lock and one condition: a wait for several
// objects then sees their states at one instant, and a wait for all takes them all at once.
#pragma once

#include <condition_variable>
#include <mutex>

#include "kernel/kernel_object.h"

namespace kernel {

class Waitable : public KernelObject {
public:
    // The lock every state change of a waitable object is made under.
    static std::mutex& lock();
    // Wakes every waiting thread to look again; call it with the lock held after a change.
    static void notifyAll();
    static std::condition_variable& condition();

    // Under the lock: whether a wait on the object would be satisfied now.
    virtual bool signaled() const = 0;
    // Under the lock, when a wait is satisfied by the object: an auto-reset event resets here.
    virtual void acquire() {}
};

} // namespace kernel
