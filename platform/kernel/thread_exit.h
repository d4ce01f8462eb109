// What upper modules keep per thread (a store connection, say) must be released before a thread
// counts as ended: a thread waiting for it, or the process ending after it, must not race the
// thread's own clean-up. The kernel knows nothing of that state; it only runs the hooks.
#pragma once

namespace kernel {

// Runs on every thread the kernel started, after its start routine returned or it called
// ExitThread, and before its handle is signalled. Hooks are never removed; adding the same one
// twice runs it once.
using ThreadExitHook = void (*)();
void addThreadExitHook(ThreadExitHook hook);

// Runs the hooks on the calling thread (the kernel does so for its own threads).
void runThreadExitHooks();

} // namespace kernel
