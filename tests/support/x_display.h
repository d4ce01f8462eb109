// A virtual X display of a test's own: an Xvfb server, the windows on it, their pixels as the X
// server holds them (what a person would see), and real input sent through the XTEST extension, so
// that a test or benchmark meets the program's window the way a person does.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "gdi/surface.h"
#include "support/child_process.h"

struct _XDisplay; // Xlib's Display

namespace support {

class XServer {
public:
    // Starts Xvfb on a free display with one screen of the given size; null, with `why` set, when
    // Xvfb is not installed or does not start.
    static std::unique_ptr<XServer> start(std::string& why, int width = 1024, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"
    const std::string& display() const { return display_; }
    // DISPLAY for programs started on it.
    Environment environment() const { return {{"DISPLAY", display_}}; }

private:
    XServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

// A connection to a display, as a second client beside the program under test.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The mapped top-level window of a process (its _NET_WM_PID); 0 when none appears in time.
    unsigned long waitForWindow(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The process's window now, looked up by the program's pid each time (the newest mapped one
    // when there are several). 0 when there is none.
    unsigned long windowOf(pid_t pid);
    // How many times a top-level window was mapped on the display since this client connected: a
    // program whose window appears once maps one.
    int topLevelMaps();
    // The window's size in pixels.
    std::optional<std::pair<int, int>> size(pid_t program);
    // The window's pixels as the server holds them, 0x00RRGGBB.
    std::optional<gdi::Surface> capture(pid_t program);
    // Polls the window's pixels until they equal `expected`; the last capture in `last`.
    bool waitForPixels(pid_t program, const gdi::Surface& expected, std::chrono::milliseconds timeout,
                       gdi::Surface* last = nullptr);
    // Polls until the window's pixels differ from `before`.
    bool waitForChange(pid_t program, const gdi::Surface& before, std::chrono::milliseconds timeout);

    // Real input at window coordinates: the pointer moves there first. Button 1 is the left one.
    void press(pid_t program, int x, int y, unsigned button);
    void release(pid_t program, int x, int y, unsigned button);
    void click(pid_t program, int x, int y, unsigned button = 1);
    // A key by its X keysym name ("Right", "Return", "a"), pressed and released.
    void key(pid_t program, const char* keysym);
    // Plain ASCII letters, digits and spaces as key presses.
    void type(pid_t program, const std::string& text);
    // The window manager's close request (WM_DELETE_WINDOW), as a title bar's close button sends it.
    void requestClose(pid_t program);

private:
    void pointerTo(pid_t program, int x, int y);
    std::optional<gdi::Surface> captureWindow(unsigned long window);

    ::_XDisplay* display_ = nullptr;
    int maps_ = 0;
};

// What a window at `scale` must show for a device frame: each device pixel an N x N block.
gdi::Surface scaled(const gdi::Surface& frame, int scale);
// The first pixel where two pictures differ, for a failure message ("same" when they do not).
std::string firstDifference(const gdi::Surface& a, const gdi::Surface& b);

} // namespace support
