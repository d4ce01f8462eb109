#include "host/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "crt/utf.h"
#include "gdi/rect_ops.h"
#include "host/sdl_keys.h"
#include "user/input.h"
#include "user/screen_frame.h"

namespace host {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// Room for the desktop's window frame and title when the scale is chosen to fit.
constexpr int kDecoration = 48;

// unique_ptr skips its deleter for a null pointer, so a partly built Handles can be dropped at any
// step of open().
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL's video subsystem, shut down with the screen.
struct VideoSubsystem {
    // Stays false when SDL could not start, so the destructor does not give back a subsystem that
    // was not acquired.
    bool ok = false;
    VideoSubsystem() {
        // The program's own handlers turn SIGINT and SIGTERM into WM_CLOSE.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Read when a texture is created, so it has to be set before open() makes one; enlarged
        // pixels then keep hard edges.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~VideoSubsystem() {
        if (ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

// A variable that is present but empty counts as not set.
bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// The event that wakes the window's event wait: registered while a window is open (0 otherwise),
// and pushed at most once until the wait has taken it.
std::mutex wakeMutex;
Uint32 wakeEvent = 0; // under wakeMutex
std::atomic<bool> wakePending{false};
std::atomic<bool> raiseRequested{false};

// Integer division rounds down to whole scales: a usable area of 1920 x 1040 gives min(8, 992 /
// 320 = 3), so 3. A desktop too small for one frame gives 0, which is raised to 1.
int fittingScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / kWidth, (usable.h - kDecoration) / kHeight));
}

} // namespace

// Members are destroyed from last to first: texture, renderer, window, then the video subsystem
// they all depend on. Keep this order when adding a handle.
struct SdlScreen::Handles {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
};

std::unique_ptr<SdlScreen> SdlScreen::open(int scale, std::string& error) {
    // Without a desktop SDL would fall back to drivers that show nothing to anyone (a console's
    // frame buffer, off-screen); a driver chosen on purpose with SDL_VIDEODRIVER is taken.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    auto h = std::make_unique<Handles>();
    if (!h->video.ok) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (scale <= 0) {
        scale = fittingScale();
    }
    // Hidden until it can draw: while the window is set up SDL destroys the X window it first
    // made and makes another, and a window shown before that would appear, vanish and appear
    // again on the desktop.
    h->window.reset(SDL_CreateWindow("Daywarden", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     kWidth * scale, kHeight * scale,
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!h->window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's own software renderer: a frame of 240 x 320 scaled by whole numbers needs no graphics
    // card, gives the device's pixels exactly and shows each frame at once, where an OpenGL
    // renderer without a card (llvmpipe) starts a dozen threads and waits for the display's vsync.
    h->renderer.reset(SDL_CreateRenderer(h->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!h->renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    // Device pixels in, device pixels out: SDL scales the frame and maps the mouse back.
    if (SDL_RenderSetLogicalSize(h->renderer.get(), kWidth, kHeight) != 0 ||
        SDL_RenderSetIntegerScale(h->renderer.get(), SDL_TRUE) != 0) {
        error = std::string("cannot scale the window: ") + SDL_GetError();
        return nullptr;
    }
    h->texture.reset(SDL_CreateTexture(h->renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       kWidth, kHeight));
    if (!h->texture) {
        error = std::string("cannot create the screen's texture: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 event = SDL_RegisterEvents(1);
    if (event == static_cast<Uint32>(-1)) {
        error = std::string("cannot wake the window's event loop: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    std::unique_ptr<SdlScreen> screen(new SdlScreen(std::move(h), scale));
    {
        std::lock_guard lock(wakeMutex);
        wakeEvent = event;
    }
    // Each change on the device's screen wakes the window, which composes and shows it.
    user::screen::setChangeListener(&SdlScreen::wake);
    // The one window the desktop ever gets; its first expose draws the frame.
    SDL_ShowWindow(screen->handles_->window.get());
    return screen;
}

SdlScreen::SdlScreen(std::unique_ptr<Handles> handles, int scale)
    : handles_(std::move(handles)), scale_(scale), shown_(kWidth, kHeight, 0xFFFFFF) {
    // The texture starts as the frame the window is taken to show.
    SDL_UpdateTexture(handles_->texture.get(), nullptr, shown_.row(0), kWidth * 4);
}

SdlScreen::~SdlScreen() {
    user::screen::setChangeListener(nullptr);
    {
        std::lock_guard lock(wakeMutex);
        wakeEvent = 0;
    }
    SDL_StopTextInput();
}

void SdlScreen::wake() {
    std::lock_guard lock(wakeMutex);
    if (wakeEvent == 0 || wakePending.exchange(true)) {
        return;
    }
    SDL_Event e{};
    e.type = wakeEvent;
    if (SDL_PushEvent(&e) != 1) {
        wakePending = false;
    }
}

void SdlScreen::raise() {
    raiseRequested = true;
    wake();
}

// Waits only for the first event, then empties the queue without waiting, so it can return well
// before the timeout. closed_ is not cleared again: after a close, later calls return false too.
bool SdlScreen::pump(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        handle(&e);
        while (SDL_PollEvent(&e)) {
            handle(&e);
        }
    }
    return !closed_;
}

void SdlScreen::handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        // The desktop may have lost what the window showed.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            redraw_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if ((e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) && !stylusDown_) {
            stylusDown_ = true;
            // The right button is an immediate tap-and-hold.
            user::input::stylusDown(POINT{e.button.x, e.button.y}, e.button.button == SDL_BUTTON_RIGHT);
        }
        break;
    case SDL_MOUSEMOTION:
        if (stylusDown_) {
            user::input::stylusMove(POINT{e.motion.x, e.motion.y});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if ((e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) && stylusDown_) {
            stylusDown_ = false;
            user::input::stylusUp(POINT{e.button.x, e.button.y});
        }
        break;
    case SDL_KEYDOWN:
        if (UINT vk = virtualKeyOf(e.key.keysym.sym)) {
            user::input::keyDown(vk); // repeats come as further key downs, as the device's do
        }
        break;
    case SDL_KEYUP:
        if (UINT vk = virtualKeyOf(e.key.keysym.sym)) {
            user::input::keyUp(vk);
        }
        break;
    case SDL_TEXTINPUT:
        for (char16_t c : crt::fromUtf8(e.text.text)) {
            user::input::character(c);
        }
        break;
    default:
        if (e.type == wakeEvent) {
            wakePending = false; // later changes wake the wait again
            if (raiseRequested.exchange(false)) {
                SDL_RaiseWindow(handles_->window.get());
            }
        }
        break;
    }
}

void SdlScreen::present() {
    RECT changed = user::screen::update(shown_);
    if (gdi::isEmpty(changed) && !redraw_) {
        return;
    }
    if (!gdi::isEmpty(changed)) {
        SDL_Rect area{changed.left, changed.top, gdi::width(changed), gdi::height(changed)};
        SDL_UpdateTexture(handles_->texture.get(), &area, shown_.row(changed.top) + changed.left, kWidth * 4);
    }
    redraw_ = false;
    SDL_RenderClear(handles_->renderer.get());
    SDL_RenderCopy(handles_->renderer.get(), handles_->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(handles_->renderer.get());
}

} // namespace host
