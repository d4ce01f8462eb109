#include <chrono>
#include <thread>

#include "kernel/busy_threads.h"
#include "winbase.h"

// Sleep(0) gives up the rest of the time slice, as on the device.
void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else {
        kernel::busy::Waiting waiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
