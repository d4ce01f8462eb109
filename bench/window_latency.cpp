// The real window on a virtual X display, as a person meets it: the time from a key sent through the
// X server to the window's pixels changing (input to pixels), and the processor time the program
// takes while it is left alone. The median latency must be at most 10 ms, and the idle program
// under 1 % of one core over 10 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/x_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One program in one window for the whole run: Xvfb, a demo device, daywarden at scale 1.
struct RunningWindow {
    support::TempDir dir;
    std::unique_ptr<support::XServer> server;
    std::unique_ptr<support::XClient> x11;
    std::unique_ptr<support::ChildProcess> program;
    pid_t window = 0; // the program's, whose window the X client looks up
    std::string error;

    RunningWindow() {
        server = support::XServer::start(error);
        if (!server) {
            return;
        }
        x11 = std::make_unique<support::XClient>(server->display());
        const std::string bin = DW_BINARY_DIR;
        const std::string device = (dir.path() / "device").string();
        // A demo calendar around the frozen day, so that each step paints a full week of items.
        if (support::run({bin + "/tools/cedev", "--device", device, "demo"},
                         {{"DAYWARDEN_CLOCK", "2026-12-22T09:00"}})
                .exitCode != 0) {
            error = "cedev demo failed";
            return;
        }
        support::Environment env = server->environment();
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
        program = std::make_unique<support::ChildProcess>(
            std::vector<std::string>{bin + "/daywarden/daywarden", "--device", device, "--clock",
                                     "2026-12-22T09:00", "--scale", "1"},
            env);
        if (x11->waitForWindow(program->pid()) == 0) {
            error = "no window appeared";
            return;
        }
        window = program->pid();
    }
    ~RunningWindow() {
        if (program) {
            ::kill(program->pid(), SIGTERM);
            program->wait();
        }
    }

    // Waits until the window has shown the same picture for a while: the start-up is over.
    void settle() {
        auto shown = x11->capture(window);
        while (shown && x11->waitForChange(window, *shown, std::chrono::milliseconds(500))) {
            shown = x11->capture(window);
        }
    }
};

RunningWindow& running() {
    static RunningWindow w;
    return w;
}

// Processor time of a process so far (user and system), from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            user = std::stoull(field);
        } else if (i == 15) {
            system = std::stoull(field);
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The week view steps a week on each key; the picture changes every time.
void BM_KeyToWindowPixels(benchmark::State& state) {
    RunningWindow& w = running();
    if (w.window == 0) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    w.settle();
    bool forward = true;
    for (auto _ : state) {
        auto before = w.x11->capture(w.window);
        if (!before) {
            state.SkipWithError("cannot read the window's pixels");
            return;
        }
        auto sent = Clock::now();
        w.x11->key(w.window, forward ? "Right" : "Left");
        if (!w.x11->waitForChange(w.window, *before, std::chrono::seconds(5))) {
            state.SkipWithError("the key changed nothing in the window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - sent).count());
        forward = !forward;
        // The rest of the paint lands before the next key.
        w.settle();
    }
}
BENCHMARK(BM_KeyToWindowPixels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

void BM_IdleProgramCpu(benchmark::State& state) {
    RunningWindow& w = running();
    if (w.window == 0) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    w.settle();
    double percent = 0;
    for (auto _ : state) {
        double before = cpuSeconds(w.program->pid());
        auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        percent = 100 * (cpuSeconds(w.program->pid()) - before) / seconds;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_IdleProgramCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
