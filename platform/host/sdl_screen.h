// The device's screen as a window on the user's desktop: the 240 x 320 frames at an integer
// scale, the mouse (and touch, which SDL turns into mouse events) as the stylus, the keyboard as
// keys and text input as characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class SdlScreen {
public:
    // scale 0: the largest that fits the desktop's usable area. Null with `error` set when there
    // is no display.
    static std::unique_ptr<SdlScreen> open(int scale, std::string& error);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Hands the events of up to `timeoutMs` to the device; false once the window was closed.
    bool pump(int timeoutMs);
    // Shows the newest frame if it changed since the last one shown.
    void present();
    int scale() const { return scale_; }

private:
    struct Handles;
    explicit SdlScreen(std::unique_ptr<Handles> handles, int scale);
    void handle(const void* event);

    std::unique_ptr<Handles> handles_;
    int scale_;
    bool stylusDown_ = false;
    bool closed_ = false;
    std::uint64_t shown_ = ~std::uint64_t{0};
};

} // namespace host
