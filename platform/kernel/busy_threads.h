// Threads of the device at work: started by the kernel, running (not suspended, not ended) and
// not blocked in one of the device's waits (an object wait, Sleep, a message wait). Automation
// waits until no thread is at work as well as every queue idle, so that what a worker thread
// delivers to a window (a scan's result, sent or posted when it is done) belongs to the state a
// script looks at instead of racing it.
#pragma once

namespace kernel::busy {

// The number of threads at work now.
int count();

// The calling thread waits for the scope's life. Nothing for threads the kernel did not start.
class Waiting {
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    bool counted_;
};

// For the thread object: a thread counts from the moment it may run until its start routine
// returns. `starting` is called where the thread becomes runnable (on any thread), `running` on the
// thread itself before its start routine, `ended` on the thread itself after it.
void starting();
void running();
void ended();
// A thread that was `starting` but could not be started.
void abandoned();

} // namespace kernel::busy
