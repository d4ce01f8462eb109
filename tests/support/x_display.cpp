/*
 * Runs an Xvfb server as a child process and acts as a second X client on it, which finds a
 * program's window, reads its pixels and sends it input. Methods that take a pid look the window
 * up afresh through windowOf, so no window id is kept between calls. Input is flushed but its
 * effect is not awaited: a test follows it with waitForPixels or waitForChange, which capture
 * again and again until the picture fits or time runs out.
 */
#include "support/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// Xvfb writes its display number to the descriptor -displayfd names once it accepts clients.
std::optional<std::string> readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string number;
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // The deadline can pass between the loop's test and this subtraction. A negative timeout
        // would make poll wait without limit, so at least 1 ms is passed.
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // A timeout and an interrupting signal both lead back to the deadline test.
        if (poll(&p, 1, std::max(left, 1)) <= 0) {
            continue;
        }
        char c;
        ssize_t n = ::read(fd, &c, 1);
        // End of file means that Xvfb has gone without naming a display. It shows only because the
        // caller closed its own copies of the write end before reading.
        if (n <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            // The digits "99" before the newline become ":99", the form that DISPLAY takes.
            return number.empty() ? std::nullopt : std::optional<std::string>(":" + number);
        }
        number += c;
    }
    return std::nullopt;
}

// X errors (a window that went while it was asked about) are answers, not reasons to exit.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::optional<unsigned long> pidOf(Display* d, Window w) {
    // True asks only for an existing atom: if no client has ever named it, no window can carry the
    // property.
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return std::nullopt;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // A window without the property still gives Success, but with no data, hence the second test.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<unsigned long> pid;
    if (count == 1 && format == 32) {
        // Xlib hands over 32-bit property items as longs, 8 bytes each on 64-bit Linux, so the
        // value is read as unsigned long and not as a 32-bit integer.
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    XFree(data);
    return pid;
}

} // namespace

std::unique_ptr<XServer> XServer::start(std::string& why, int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // The write end must survive exec in Xvfb: a duplicate without close-on-exec.
    int writeEnd = fcntl(fds[1], F_DUPFD, 3);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(writeEnd);
    // Without -noreset the server would reset itself whenever its last client disconnects, for
    // example between two programs of one test.
    std::vector<std::string> args{"Xvfb", "-displayfd", fd,    "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    // The pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn; the list ends with a null.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself, so the text comes from rc and not from errno.
    if (rc != 0) {
        ::close(fds[0]);
        why = std::string("cannot start Xvfb (Debian package xvfb): ") + std::strerror(rc);
        return nullptr;
    }
    auto display = readDisplayNumber(fds[0], std::chrono::seconds(20));
    ::close(fds[0]);
    // The child runs but is of no use: it is killed and then waited for, so that no zombie stays
    // behind.
    if (!display) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        why = "Xvfb started but named no display";
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<XServer>(new XServer(pid, *display));
}

XServer::~XServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

XClient::XClient(const std::string& display) {
    // Xlib keeps one error handler per process, not per display, so this holds for its other
    // connections too.
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.c_str());
    if (display_ != nullptr) {
        // The root's children come and go as MapNotify and friends, counted by topLevelMaps.
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XFlush(display_);
    }
}

XClient::~XClient() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

// Only direct children of the root are examined, which is where top-level windows sit when no
// window manager puts them into frames.
unsigned long XClient::windowOf(pid_t pid) {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Bottom to top: the last match is the newest window mapped.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            // A window may vanish after the query; its attributes then fail and it is passed over.
            // One without a pid does not match either, as an empty optional equals no value.
            if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
                pidOf(display_, children[i]) == static_cast<unsigned long>(pid)) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

int XClient::topLevelMaps() {
    // A round trip first, so that every map the server made before this call has arrived.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        // Override-redirect windows, typically menus and tooltips, are left out. The total stays
        // in maps_ across calls, and a window that is hidden and mapped again counts twice.
        if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(display_) && !e.xmap.override_redirect) {
            ++maps_;
        }
    }
    return maps_;
}

// Looks every 20 ms. The deadline is tested before each look, so a timeout of 0 gives 0 without
// looking once.
unsigned long XClient::waitForWindow(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (unsigned long w = windowOf(pid)) {
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

std::optional<std::pair<int, int>> XClient::size(pid_t program) {
    XWindowAttributes a;
    unsigned long window = windowOf(program);
    if (window == 0 || !XGetWindowAttributes(display_, window, &a)) {
        return std::nullopt;
    }
    return std::pair{a.width, a.height};
}

std::optional<gdi::Surface> XClient::capture(pid_t program) {
    unsigned long window = windowOf(program);
    return window != 0 ? captureWindow(window) : std::nullopt;
}

std::optional<gdi::Surface> XClient::captureWindow(unsigned long window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, window, &a)) {
        return std::nullopt;
    }
    auto wh = std::optional<std::pair<int, int>>(std::pair{a.width, a.height});
    // If the window goes or shrinks after its size was read, the request fails and gives null; the
    // polling callers then simply try again.
    XImage* image = XGetImage(display_, window, 0, 0, wh->first, wh->second, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    gdi::Surface out(wh->first, wh->second);
    // With this layout a row can be read as whole 32-bit values; any other goes through XGetPixel,
    // which knows the image's format but costs a call per pixel.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < wh->second; ++y) {
        if (direct) {
            // The server's own layout is the surface's: rows of 0x00RRGGBB.
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < wh->first; ++x) {
                // The top byte carries no colour and may hold anything; masking turns 0xFF102030
                // into 0x102030, so that surfaces compare by colour alone.
                out.setPixel(x, y, row[x] & 0xFFFFFF);
            }
            continue;
        }
        for (int x = 0; x < wh->first; ++x) {
            out.setPixel(x, y, static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
    }
    // Frees the pixel data along with the image, so row pointers end here.
    XDestroyImage(image);
    return out;
}

// Captures before it tests the deadline, so even a timeout of 0 compares once. While there is no
// window the loop goes on, and `last` keeps the latest capture that succeeded.
bool XClient::waitForPixels(pid_t program, const gdi::Surface& expected, std::chrono::milliseconds timeout,
                            gdi::Surface* last) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto shown = capture(program);
        if (shown && last != nullptr) {
            *last = *shown;
        }
        if (shown && *shown == expected) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A window that is missing does not count as changed. The pause is 200 microseconds, against 5 ms
// in waitForPixels, so the return follows a change more closely.
bool XClient::waitForChange(pid_t program, const gdi::Surface& before, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto shown = capture(program);
        if (shown && !(*shown == before)) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// XTEST wants root coordinates: for a window at (100,50), the point (10,20) becomes (110,70). The
// motion may stay in Xlib's buffer until the caller flushes.
void XClient::pointerTo(pid_t program, int x, int y) {
    unsigned long window = windowOf(program);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
}

// The button stays down until release is called; a press at one point and a release at another
// make a drag.
void XClient::press(pid_t program, int x, int y, unsigned button) {
    pointerTo(program, x, y);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
}

void XClient::release(pid_t program, int x, int y, unsigned button) {
    pointerTo(program, x, y);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

void XClient::click(pid_t program, int x, int y, unsigned button) {
    press(program, x, y, button);
    release(program, x, y, button);
}

void XClient::key(pid_t program, const char* keysym) {
    // Without a window manager the keyboard follows the pointer: keep it over the window.
    pointerTo(program, 1, 1);
    // A key code names a key, not a character: "A" and "a" usually share one, so capitals need
    // Shift held, as type does.
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
}

void XClient::type(pid_t program, const std::string& text) {
    for (char c : text) {
        if (c == ' ') {
            key(program, "space");
        } else if (c >= 'A' && c <= 'Z') {
            // For "Q" the order is Shift down, q down, q up, Shift up. The pointer moves first so
            // that the Shift press, too, goes to the program's window.
            KeyCode shift = XKeysymToKeycode(display_, XStringToKeysym("Shift_L"));
            pointerTo(program, 1, 1);
            XTestFakeKeyEvent(display_, shift, True, CurrentTime);
            key(program, std::string(1, static_cast<char>(c - 'A' + 'a')).c_str());
            XTestFakeKeyEvent(display_, shift, False, CurrentTime);
            XFlush(display_);
        } else {
            // This works because the keysym name of a letter or digit is the character itself; a
            // space has the name "space" and is handled above.
            key(program, std::string(1, c).c_str());
        }
    }
}

// Sends a message to the window instead of faking input. The program decides what to do with it,
// so returning does not mean that the window has closed.
void XClient::requestClose(pid_t program) {
    unsigned long window = windowOf(program);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    XFlush(display_);
}

gdi::Surface scaled(const gdi::Surface& frame, int scale) {
    gdi::Surface out(frame.width() * scale, frame.height() * scale);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Integer division picks the source pixel: at scale 3, columns 0 to 2 read source
            // column 0 and column 5 reads column 1. The scale must be at least 1.
            out.setPixel(x, y, frame.pixel(x / scale, y / scale));
        }
    }
    return out;
}

std::string firstDifference(const gdi::Surface& a, const gdi::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return "sizes differ: " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    }
    // The scan goes row by row, so the first difference is the leftmost one in the topmost
    // differing row. It runs on to the end for the total, as in "2 pixels differ, first at (3,0):
    // 000000 against FFFFFF".
    int differing = 0;
    std::string first;
    char text[96];
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (differing++ == 0) {
                    std::snprintf(text, sizeof text, "first at (%d,%d): %06X against %06X", x, y,
                                  a.pixel(x, y), b.pixel(x, y));
                    first = text;
                }
            }
        }
    }
    return differing == 0 ? "same" : std::to_string(differing) + " pixels differ, " + first;
}

} // namespace support
