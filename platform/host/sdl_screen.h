// The device's screen as a window on the user's desktop: the 240 x 320 frames at an integer
// scale, the mouse (and touch, which SDL turns into mouse events) as the stylus, the keyboard as
// keys and text input as characters.
#pragma once

#include <memory>
#include <string>

#include "gdi/surface.h"

namespace host {

class SdlScreen {
public:
    // scale 0: the largest that fits the desktop's usable area. Null with `error` set when there
    // is no display.
    static std::unique_ptr<SdlScreen> open(int scale, std::string& error);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Waits up to `timeoutMs` for events (or a wake) and hands them to the device; false once the
    // window was closed.
    bool pump(int timeoutMs);
    // Composes what changed on the device's screen and shows it; the whole frame again when the
    // desktop lost the window's pixels (exposed, restored, resized, focus changes).
    void present();
    int scale() const { return scale_; }
    // Ends a pump's wait at once; from any thread, also while no window is open (then it does nothing).
    static void wake();
    // Brings the window to the front of the desktop at the next pump; from any thread.
    static void raise();

private:
    struct Handles;
    explicit SdlScreen(std::unique_ptr<Handles> handles, int scale);
    void handle(const void* event);

    std::unique_ptr<Handles> handles_;
    int scale_;
    bool stylusDown_ = false;
    bool closed_ = false;
    bool redraw_ = true;
    // What the window shows, in device pixels: the texture's contents.
    gdi::Surface shown_;
};

} // namespace host
