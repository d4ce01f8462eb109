// The program in a real window on a virtual X display with no script, as a person runs it: what
// the window shows is read back from the X server and must be the headless screen of the same
// state, pixel for pixel (each device pixel an N x N block at scale N); the input is real X input;
// the window manager's close request and SIGTERM end the program through its own path.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdi/png_codec.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kClock = "2026-12-22T09:00";

// A person's step: the same in a script and as X input at window coordinates (device pixels times
// the scale).
struct Step {
    const char* what;
    std::string script;
    std::function<void(support::XClient&, pid_t program, int scale)> input;
};

Step tap(const char* what, int x, int y) {
    return {what, "tap " + std::to_string(x) + " " + std::to_string(y),
            [x, y](support::XClient& x11, pid_t w, int scale) {
                x11.click(w, x * scale + scale / 2, y * scale + scale / 2);
            }};
}

// The right button is an immediate tap-and-hold.
Step hold(const char* what, int x, int y) {
    return {what, "hold " + std::to_string(x) + " " + std::to_string(y),
            [x, y](support::XClient& x11, pid_t w, int scale) {
                x11.click(w, x * scale + scale / 2, y * scale + scale / 2, 3);
            }};
}

Step key(const char* what, const char* name) {
    return {what, std::string("key ") + name,
            [name](support::XClient& x11, pid_t w, int) { x11.key(w, name); }};
}

Step type(const char* what, std::string text) {
    return {what, "type " + text, [text](support::XClient& x11, pid_t w, int) { x11.type(w, text); }};
}

class RealWindow : public ::testing::Test {
protected:
    static std::string program() { return std::string(DW_BINARY_DIR) + "/daywarden/daywarden"; }
    static std::string cedev() { return std::string(DW_BINARY_DIR) + "/tools/cedev"; }
    fs::path file(const std::string& name) const { return work.path() / name; }

    void SetUp() override {
        std::string why;
        server = support::XServer::start(why);
        ASSERT_TRUE(server) << why;
        x11 = std::make_unique<support::XClient>(server->display());
        ASSERT_TRUE(x11->connected());
        auto demo =
            support::run({cedev(), "--device", file("demo").string(), "demo"}, {{"DAYWARDEN_CLOCK", kClock}});
        ASSERT_EQ(demo.exitCode, 0) << demo.err;
    }

    // A fresh copy of the demo device, so that each run starts from the same store and settings.
    fs::path device(const std::string& name) {
        fs::copy(file("demo"), file(name), fs::copy_options::recursive);
        return file(name);
    }

    // The headless screens: the first one, then one after each step.
    std::vector<gdi::Surface> headless(const std::vector<Step>& steps) {
        std::ofstream script(file("reference.txt"));
        script << "shot " << file("screen-0.png").string() << "\n";
        for (std::size_t i = 0; i < steps.size(); ++i) {
            script << steps[i].script << "\nshot "
                   << file("screen-" + std::to_string(i + 1) + ".png").string() << "\n";
        }
        script.close();
        auto run = support::run({program(), "--headless", "--device", device("headless").string(), "--clock",
                                 kClock, "--script", file("reference.txt").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<gdi::Surface> screens;
        for (std::size_t i = 0; i <= steps.size(); ++i) {
            auto png = gdi::readPng(file("screen-" + std::to_string(i) + ".png"));
            EXPECT_TRUE(png.has_value()) << "screen " << i;
            screens.push_back(png ? *png : gdi::Surface(240, 320));
        }
        return screens;
    }

    support::ChildProcess windowed(const fs::path& dir, int scale) {
        return support::ChildProcess(
            {program(), "--device", dir.string(), "--clock", kClock, "--scale", std::to_string(scale)},
            windowEnvironment());
    }

    support::Environment windowEnvironment() const {
        support::Environment env = server->environment();
        // The display stack SDL loads (libdbus, the X libraries) keeps a few blocks to its end.
        env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
        return env;
    }

    // The view the program saved on exit: 1 agenda, 2 week, 3 month.
    std::string savedView(const fs::path& dir) {
        auto reg = support::run(
            {cedev(), "--device", dir.string(), "reg", "get", "HKCU\\Software\\Daywarden", "View"});
        return reg.out;
    }

    // The window follows each step to the headless screen of the same state.
    void expectTheWindowFollows(const std::vector<Step>& steps, int scale) {
        auto screens = headless(steps);
        ASSERT_FALSE(screens.empty());
        auto child = windowed(device("window"), scale);
        ASSERT_NE(x11->waitForWindow(child.pid()), 0u) << "no window appeared";
        const pid_t w = child.pid();
        auto size = x11->size(w);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, std::make_pair(240 * scale, 320 * scale));
        gdi::Surface shown(1, 1);
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (i > 0) {
                ASSERT_FALSE(screens[i] == screens[i - 1])
                    << "the step changes nothing to look for: " << steps[i - 1].what;
                steps[i - 1].input(*x11, w, scale);
            }
            const char* state = i == 0 ? "the first screen" : steps[i - 1].what;
            // Both pictures of a failed step go into the build tree to look at.
            const fs::path pictures = fs::path(DW_BINARY_DIR) / "test_failures" /
                                      ("real_window_" + std::to_string(scale) + "_" + std::to_string(i));
            EXPECT_TRUE(x11->waitForPixels(w, support::scaled(screens[i], scale), 10s, &shown))
                << "the window does not show " << state << ": "
                << support::firstDifference(shown, support::scaled(screens[i], scale)) << " (pictures "
                << pictures.string() << "_shown.png and _expected.png)";
            if (::testing::Test::HasFailure()) {
                fs::create_directories(pictures.parent_path());
                gdi::writePng(shown, pictures.string() + "_shown.png");
                gdi::writePng(support::scaled(screens[i], scale), pictures.string() + "_expected.png");
                break;
            }
        }
        // The window that appeared is the one that stayed: one replaced while the program started
        // would have appeared, vanished and appeared again on the desktop.
        EXPECT_EQ(x11->topLevelMaps(), 1) << "the window was shown more than once";
        x11->requestClose(w);
        auto result = child.wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }

    support::TempDir work;
    std::unique_ptr<support::XServer> server;
    std::unique_ptr<support::XClient> x11;
};

TEST_F(RealWindow, ShowsTheHeadlessScreensAsRealInputDrivesItAndClosesThroughTheWindowManager) {
    std::vector<Step> steps{
        tap("the month view", 130, 307),
        key("the next month", "Right"),
        tap("the agenda", 82, 307),
        hold("an appointment's menu", 100, 75),
        key("the menu closed", "Escape"),
        tap("the New menu", 16, 307),
        tap("the appointment editor", 50, 245),
        type("a subject typed", "Lunch"),
    };
    expectTheWindowFollows(steps, 1);
}

TEST_F(RealWindow, AtScaleTwoEachDevicePixelIsABlock) {
    expectTheWindowFollows({tap("the month view", 130, 307), key("the next month", "Right")}, 2);
}

// The view is saved when the program closes: what the window's close button and SIGTERM must do.
TEST_F(RealWindow, TheCloseRequestAndSigtermSaveTheSettings) {
    auto screens = headless({tap("the month view", 130, 307)});
    ASSERT_EQ(screens.size(), 2u);
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "WM_DELETE_WINDOW");
        fs::path dir = device(bySignal ? "signal" : "close");
        auto child = windowed(dir, 1);
        ASSERT_NE(x11->waitForWindow(child.pid()), 0u);
        const pid_t w = child.pid();
        ASSERT_TRUE(x11->waitForPixels(w, screens[0], 10s)) << "the first screen";
        x11->click(w, 130, 307);
        ASSERT_TRUE(x11->waitForPixels(w, screens[1], 10s)) << "the month view";
        if (bySignal) {
            ::kill(child.pid(), SIGTERM);
        } else {
            x11->requestClose(w);
        }
        auto result = child.wait();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(savedView(dir).find('3'), std::string::npos)
            << "the month view was not saved: " << savedView(dir);
    }
}

} // namespace
