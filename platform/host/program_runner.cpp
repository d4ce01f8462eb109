#include "host/program_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "controls/common_controls.h"
#include "crt/utf.h"
#include "device/device.h"
#include "editors/editor_install.h"
#include "host/automation.h"
#include "host/host_options.h"
#include "host/open_file.h"
#include "host/sdl_screen.h"
#include "host/sdl_sound.h"
#include "host/sync_notice.h"
#include "kernel/clock.h"
#include "kernel/process.h"
#include "notify/reminder_service.h"
#include "objstore/window_poster.h"
#include "poom/server.h"
#include "shell/feedback.h"
#include "shell/help_viewer.h"
#include "sync/background_sync.h"
#include "sync/failure_notice.h"
#include "user/remote_windows.h"
#include "user/resource_module.h"
#include "user/sound.h"
#include "user/window.h"
#include "windows.h"

namespace host {
namespace {

std::atomic<bool> stopRequested{false};

// The main loop's wait: the window's event wait when there is a window, else a condition. Woken
// when the program ends, when a stop is asked for, and (through the screen) at every change.
struct MainLoopWake {
    bool window = false;
    std::mutex mutex;
    std::condition_variable condition;
    bool woken = false; // under mutex

    void wake() {
        if (window) {
            SdlScreen::wake();
            return;
        }
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        condition.notify_all();
    }
    void wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        condition.wait_for(lock, timeout, [&] { return woken; });
        woken = false;
    }
};
MainLoopWake mainLoopWake;

// SIGINT and SIGTERM ask the program to close through its own path. The handler may only write to
// a pipe; a thread of the host reads it and wakes the main loop.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char stop = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &stop, 1);
}

class SignalWatch {
public:
    SignalWatch() {
        if (pipe2(signalPipe, O_CLOEXEC) != 0) {
            std::perror("daywarden: cannot watch for signals");
            return;
        }
        fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        thread_ = std::thread([] {
            char c = 0;
            while (::read(signalPipe[0], &c, 1) == 1 && c == 1) {
                stopRequested = true;
                automation::stop();
                mainLoopWake.wake();
            }
        });
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    ~SignalWatch() {
        if (!thread_.joinable()) {
            return;
        }
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        const char end = 0;
        [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &end, 1);
        thread_.join();
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    std::thread thread_;
};

// The time until the clock in the navigation bar shows the next minute; long when it stands still.
std::chrono::milliseconds untilNextMinute() {
    if (kernel::clock::frozen()) {
        return std::chrono::minutes(1);
    }
    SYSTEMTIME now = kernel::clock::now();
    return std::chrono::milliseconds((60 - now.wSecond) * 1000 - now.wMilliseconds + 5);
}

// The program's own top-level window: built-in programs it starts (the contacts program, the
// help viewer) run on threads of this process and have top-level windows of their own, and a
// pop-up menu is a top-level window too. A dialog the program shows is owned by its window, so the
// window that no other owns is the program's: closing it closes what it owns too, also a dialog
// that would not close by itself.
HWND mainWindow(DWORD programThread) {
    HWND owned = nullptr;
    HWND hidden = nullptr;
    for (HWND w : user::topLevelWindows()) {
        if (programThread != 0 && GetWindowThreadProcessId(w, nullptr) != programThread) {
            continue;
        }
        WCHAR name[16] = {};
        GetClassNameW(w, name, 16);
        if (std::u16string_view(name) == u"#32768") {
            continue;
        }
        if (!IsWindowVisible(w)) {
            if (hidden == nullptr) {
                hidden = w;
            }
        } else if (GetWindow(w, GW_OWNER) == nullptr) {
            return w;
        } else if (owned == nullptr) {
            owned = w;
        }
    }
    return owned != nullptr ? owned : hidden;
}

// Runs a script to its end, then stops the program; a bad line sets `scriptFailed`.
void runScriptToEnd(const std::string& script, std::atomic<bool>& scriptFailed) {
    auto result = automation::runScript(script);
    if (!result.ok) {
        std::fprintf(stderr, "daywarden: %s:%d: %s\n", script.c_str(), result.line, result.error.c_str());
        scriptFailed = true;
    }
    stopRequested = true;
    mainLoopWake.wake();
}

// daywarden --reminders: the device's reminder service alone, until a signal (or the end of its
// script) stops it. It fires to the desktop only, and leaves the firing to a process of the device
// that shows them on its screen while one runs.
int runReminders(const Options& options) {
    poom::registerServer();
    objstore::setWindowPoster(PostMessageW);
    SignalWatch signals;
    notify::ServiceOptions service;
    service.bubble = false;
    if (!notify::start(service)) {
        objstore::setWindowPoster(nullptr);
        device::close();
        return 1;
    }
    std::atomic<bool> scriptFailed{false};
    std::thread script;
    if (options.script) {
        script = std::thread([&] { runScriptToEnd(*options.script, scriptFailed); });
    }
    while (!stopRequested) {
        mainLoopWake.wait(std::chrono::milliseconds(untilNextMinute()));
    }
    automation::stop();
    if (script.joinable()) {
        script.join();
    }
    notify::stop();
    objstore::setWindowPoster(nullptr);
    device::close();
    return scriptFailed ? 2 : 0;
}

// The device the options name (else the one found by default), with its clock frozen when they
// freeze it; false, with the reason on stderr, when it cannot be opened.
bool openDevice(const Options& options) {
    std::filesystem::path dir =
        device::locate(options.device ? std::optional<std::filesystem::path>(*options.device) : std::nullopt);
    if (auto error = device::open(dir)) {
        std::fprintf(stderr, "daywarden: %s\n", error->c_str());
        return false;
    }
    if (options.clock) {
        kernel::clock::freeze(*options.clock);
    }
    return true;
}

// An imported file goes to the Daywarden already running on the device, when one runs: then the
// process's exit code, else nothing and the program starts here.
std::optional<int> handOffToRunningProgram(const OpenedFile& opened) {
    HWND running = findRunningFrame();
    if (running == nullptr) {
        return std::nullopt;
    }
    // To the front first (the low bit brings its open dialogs along, its host raises its window):
    // the peer answers in order, so the box the request may show keeps the focus.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) | 1));
    bool shown = showOpenedFile(running, opened);
    device::close();
    if (!shown) {
        std::fprintf(stderr, "daywarden: the Daywarden running on the device did not answer\n");
        return 1;
    }
    return opened.imported ? 0 : 1;
}

// The device's screen in a window of the host, and its sound.
struct HostWindow {
    std::unique_ptr<SdlScreen> screen;
    std::unique_ptr<SdlSound> sound;
};

// False, with the reason and what to do on stderr, when there is no display.
bool openWindow(const Options& options, HostWindow& window) {
    std::string error;
    window.screen = SdlScreen::open(options.scale, error);
    if (!window.screen) {
        std::fprintf(stderr,
                     "daywarden: %s\n"
                     "daywarden: there is no display to show the device on; run it without a window "
                     "with --headless (or under xvfb-run)\n",
                     error.c_str());
        return false;
    }
    // Beeps are heard only with the window; headless they are only counted.
    window.sound = std::make_unique<SdlSound>();
    user::sound::setPlayer([s = window.sound.get()](UINT type) { s->play(type); });
    // A second start, or a file opened, hands over to this one: its window comes up too.
    user::remote::setForegroundListener(&SdlScreen::raise);
    return true;
}

// What the program finds on the device before its WinMain runs.
void startPlatform() {
    shell::feedback::install();
    // The standard controls exist before any program runs, and their holds are the shell's.
    controls::registerControlClasses();
    controls::setGestureRecognizer(SHRecognizeGesture);
    user::remote::start();
    // The store's server answers the program's CoCreateInstance, and its change notifications
    // reach the program's windows as posted messages.
    poom::registerServer();
    editors::install();
    shell::installHelpViewer();
    objstore::setWindowPoster(PostMessageW);
}

// The program's WinMain on a user-interface thread of its own.
struct ProgramThread {
    std::atomic<bool> ended{false};
    std::atomic<int> result{0};
    std::atomic<DWORD> id{0};
    std::u16string commandLine;
    std::thread thread;

    void start(WinMainFunction winMain) {
        thread = std::thread([this, winMain] {
            id = GetCurrentThreadId();
            result = winMain(programInstance(), nullptr, commandLine.data(), SW_SHOW);
            ended = true;
            mainLoopWake.wake();
        });
    }
    // Until the thread has started (or already ended).
    void waitForId() const {
        while (id == 0 && !ended) {
            std::this_thread::yield();
        }
    }
};

// The device's sync with its accounts' servers, on a thread of its own (docs/sync.md); a failed
// run is shown on the screen once.
struct SyncService {
    std::unique_ptr<SyncNotice> notice;
    std::unique_ptr<calsync::BackgroundSync> sync;

    SyncService() : notice(std::make_unique<SyncNotice>()) {
        SyncNotice* shown = notice.get();
        sync = calsync::startBackgroundSync(
            device::current()->root(),
            [shown](const calsync::Account& account, calsync::Failure failure, const std::string& error) {
                shown->show(account.name, calsync::failureNotice(account, failure, error));
            },
            [shown](const std::string& account) { shown->withdraw(account); });
    }
    void stop() {
        sync.reset();
        notice.reset();
    }
};

// The thread that shows the file opened once the frame is there, then runs the script; none when
// there is neither. A script that stopped at a bad line sets `scriptFailed`.
std::thread startScript(const Options& options, const std::optional<OpenedFile>& opened,
                        const ProgramThread& program, std::atomic<bool>& scriptFailed) {
    if (!options.script && !opened) {
        return {};
    }
    return std::thread([&options, &opened, &program, &scriptFailed] {
        // A script starts after ten seconds without a window too; a file waits for the frame.
        auto ready = [&] { return opened ? localFrame() != nullptr : mainWindow(program.id) != nullptr; };
        for (int i = 0; (opened || i < 1000) && !ready() && !program.ended && !stopRequested; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (HWND frame = opened ? localFrame() : nullptr) {
            showOpenedFile(frame, *opened);
        }
        if (!options.script) {
            return;
        }
        runScriptToEnd(*options.script, scriptFailed);
    });
}

// Until the program has ended: the window's events, or the headless wait, woken at least for the
// next minute on the clock. A stop asked for takes the program's own close path, so that it saves
// what it saves on exit; a dialog it shows is the first to get WM_CLOSE, so the request is made
// again until the program has ended.
void runMainLoop(SdlScreen* screen, const ProgramThread& program) {
    auto nextClose = std::chrono::steady_clock::now();
    while (!program.ended) {
        if (stopRequested && std::chrono::steady_clock::now() >= nextClose) {
            automation::stop(); // a script still running stops at its next step
            if (HWND w = mainWindow(program.id)) {
                PostMessageW(w, WM_CLOSE, 0, 0);
            }
            nextClose = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        std::chrono::milliseconds timeout =
            stopRequested ? std::chrono::milliseconds(100) : std::chrono::milliseconds(untilNextMinute());
        if (screen) {
            if (!screen->pump(static_cast<int>(timeout.count()))) {
                stopRequested = true; // the window was closed
            }
            screen->present();
        } else {
            mainLoopWake.wait(timeout);
        }
    }
}

// Programs the program started that run on threads of this process (the contacts program) are
// closed too, before the device and the process go.
void closeBuiltInPrograms() {
    for (int i = 0; i < 20 && kernel::process::runningBuiltIns() > 0; ++i) {
        for (HWND w : user::topLevelWindows()) {
            PostMessageW(w, WM_CLOSE, 0, 0);
        }
        kernel::process::waitForBuiltIns(std::chrono::milliseconds(250));
    }
}

} // namespace

HINSTANCE programInstance() {
    return user::resources::executableInstance();
}

int runProgram(int argc, char** argv, WinMainFunction winMain) {
    int exitCode = 0;
    auto options = parseHostOptions(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    if (!openDevice(*options)) {
        return 2;
    }
    if (options->reminders) {
        return runReminders(*options);
    }
    // A file to open is imported first; a Daywarden running on the device shows it, else the
    // program starts here and shows it once its frame is there.
    std::optional<OpenedFile> opened;
    if (options->open) {
        opened = importForOpening(*options->open);
        if (std::optional<int> handedOff = handOffToRunningProgram(*opened)) {
            return *handedOff;
        }
    }
    HostWindow window;
    if (!options->headless && !openWindow(*options, window)) {
        device::close();
        return 2;
    }
    startPlatform();
    mainLoopWake.window = window.screen != nullptr;
    SignalWatch signals;
    if (!window.screen && !options->script) {
        std::fprintf(stderr,
                     "daywarden: running headless, without a window; stop it with Ctrl+C or "
                     "kill -TERM %d\n",
                     static_cast<int>(getpid()));
    }

    ProgramThread program;
    program.commandLine = options->commandLine;
    program.start(winMain);
    // The device's reminders, once the program's thread is known (the script looks for its window).
    program.waitForId();
    notify::start();
    SyncService sync;
    std::atomic<bool> scriptFailed{false};
    std::thread script = startScript(*options, opened, program, scriptFailed);
    runMainLoop(window.screen.get(), program);

    automation::stop();
    if (script.joinable()) {
        script.join();
    }
    program.thread.join();
    closeBuiltInPrograms();
    notify::stop();
    sync.stop();
    objstore::setWindowPoster(nullptr);
    user::sound::setPlayer(nullptr);
    user::remote::setForegroundListener(nullptr);
    window.sound.reset();
    device::close();
    return scriptFailed ? 2 : program.result.load();
}

} // namespace host
