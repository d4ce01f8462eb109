// A blocked wait can do work for the upper layers: the window manager answers messages sent to a
// thread while that thread waits, so that a worker sending to a waiting user-interface thread
// does not deadlock. The kernel knows nothing of messages; it only runs the hook.
#pragma once

namespace kernel {

// Run by a waiting thread, without any kernel lock held, before it blocks and whenever it is
// woken. Null (the default) runs nothing.
using WaitHook = void (*)();
void setWaitHook(WaitHook hook);

// Wakes every waiting thread so that it runs the hook again; safe to call from any thread.
void wakeWaiters();

} // namespace kernel
