// The device's beeps through SDL audio, for the SDL window. The audio device is opened on the
// first beep, not at start, and on a thread of its own: opening a sound server can take a while,
// and neither the program nor the window may wait for it. Without a usable audio device (SDL has
// no audio, no device opens) the beeps are silent and the program goes on as before; they are
// still counted by MessageBeep.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "windef.h"

namespace host {

class SdlSound {
public:
    SdlSound();
    // Lets a tone already queued finish (briefly), then closes the audio device.
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Queues the tone of a MessageBeep type and returns at once.
    void play(UINT type);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<UINT> pending_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace host
