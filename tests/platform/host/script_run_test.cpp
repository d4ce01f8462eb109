// The host entry runs a program with a script, headless and in the SDL window under Xvfb: the
// script's screenshot and dump show what it did, and the end of the script closes the program
// through its own close path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "gdi/png_codec.h"
#include "host/beep_tone.h"
#include "sample_program.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "winuser.h"

namespace {

namespace fs = std::filesystem;

// xvfb-run's path, if it is installed.
std::optional<std::string> xvfbRun() {
    auto which = support::run({"/bin/sh", "-c", "command -v xvfb-run"});
    std::string path = which.out.substr(0, which.out.find('\n'));
    if (which.exitCode != 0 || path.empty()) {
        return std::nullopt;
    }
    return path;
}

// What SDL's disk audio driver wrote: the device's signed 16-bit mono samples, silence included.
std::vector<std::int16_t> readSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    return samples;
}

// The span from the first to the last sample that is clearly not silence, and its pitch.
struct Sound {
    double milliseconds = 0;
    double hertz = 0;
};
std::optional<Sound> soundIn(const std::vector<std::int16_t>& samples, int rate) {
    constexpr int kThreshold = 200;
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > kThreshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= last) {
        return std::nullopt;
    }
    int crossings = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    double seconds = static_cast<double>(last - first) / rate;
    return Sound{seconds * 1000, crossings / 2.0 / seconds};
}

class ScriptRun : public ::testing::Test {
protected:
    fs::path file(const char* name) const { return dir.path() / name; }

    // The sample program's arguments for `script`, and its environment.
    support::Environment run(const std::string& script, const std::string& extra) {
        std::ofstream(file("script.txt")) << script;
        std::string args = "--device\n" + file("device").string() +
                           "\n--clock\n2024-03-05T09:30\n--script\n" + file("script.txt").string() + "\n" +
                           extra;
        auto env = sample::environment(args, file("saved.txt").string());
        env.emplace_back("DW_TEST_CHILD_ROLE", "sample-program");
        return env;
    }

    std::string script() const {
        return "# tap the panel, type into the frame, then look\n"
               "tap 40 60\n"
               "type hi\n"
               "# the frame's background beeps\n"
               "tap 200 250\n"
               "idle\n"
               "shot " +
               file("shot.png").string() + "\ndump " + file("dump.txt").string() + "\n";
    }

    void expectTheScriptsResult(const support::RunResult& result) {
        EXPECT_EQ(result.exitCode, 7) << "the program's own result, after WM_CLOSE\n" << result.err;
        EXPECT_EQ(support::readFile(file("saved.txt")), "closed\n")
            << "the program closed through its own path";
        EXPECT_EQ(support::readFile(file("dump.txt")),
                  "Sample id=0 text=\"Sample\" rect=(0,26)-(240,294) visible focused\n"
                  "  SamplePanel id=102 text=\"hi\" rect=(20,126)-(220,146) visible\n"
                  "  SamplePanel id=101 text=\"panel\" rect=(20,46)-(120,106) visible\n"
                  "beeps=1\n")
            << "the tap on the background beeped, the tap on the panel and the typing did not";
        auto shot = gdi::readPng(file("shot.png"));
        ASSERT_TRUE(shot.has_value());
        ASSERT_EQ(shot->width(), 240);
        ASSERT_EQ(shot->height(), 320);
        EXPECT_EQ(shot->pixel(40, 60), 0xFF0000u) << "the tapped panel";
        EXPECT_EQ(shot->pixel(100, 140), 0x0000FFu) << "the label";
        EXPECT_EQ(shot->pixel(10, 200), 0xFFFFFFu) << "the frame's background";
        EXPECT_EQ(shot->pixel(0, 25), 0x000080u) << "the navigation bar";
    }

    // The sample program with `script` in the SDL window on a virtual X display, SDL's audio
    // chosen by `audio`.
    support::RunResult runInWindow(const std::string& script, const support::Environment& audio) {
        support::Environment env = run(script, "--scale\n1\n");
        env.insert(env.end(), audio.begin(), audio.end());
        // The display stack SDL loads (libdbus and the X libraries, not built with the sanitizers)
        // keeps a few blocks to the end; the program's own code is leak-checked by the headless runs.
        env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        // -noreset: when the program's connection closes, a resetting Xvfb signals xvfb-run, and
        // a signal that lands in xvfb-run's clean-up makes it fail with 5 ("problem while cleaning
        // up temporary directory") after the program itself succeeded.
        return support::run(
            {*xvfb, "-a", "-s", "-screen 0 640x480x24 -noreset", fs::read_symlink("/proc/self/exe").string()},
            env);
    }

    // SDL's disk driver: the samples the device would play go to audio.raw.
    support::Environment diskAudio() const {
        return {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file("audio.raw").string()}};
    }

    support::TempDir dir;
    std::optional<std::string> xvfb = xvfbRun();
};

constexpr const char* kNoXvfb = "xvfb-run is not installed (Debian package xvfb); the window was not tried";

TEST_F(ScriptRun, HeadlessGivesTheScreenshotAndDumpThenClosesTheProgram) {
    auto result = support::run({fs::read_symlink("/proc/self/exe").string()}, run(script(), "--headless\n"));
    expectTheScriptsResult(result);
}

TEST_F(ScriptRun, ABadLineStopsTheScriptWithItsNumber) {
    auto result = support::run({fs::read_symlink("/proc/self/exe").string()},
                               run("idle\nfrobnicate 3\n", "--headless\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("script.txt:2: bad command 'frobnicate 3'"), std::string::npos) << result.err;
    EXPECT_EQ(support::readFile(file("saved.txt")), "closed\n") << "the program is still closed properly";
}

TEST_F(ScriptRun, WithoutADisplayTheWindowSaysHowToRunHeadless) {
    auto env = run("idle\n", "");
    env.emplace_back("DISPLAY", "");
    env.emplace_back("WAYLAND_DISPLAY", "");
    env.emplace_back("SDL_VIDEODRIVER", "");
    auto result = support::run({fs::read_symlink("/proc/self/exe").string()}, env);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(file("saved.txt"))) << "the program never started";
}

TEST_F(ScriptRun, HelpListsTheHostOptions) {
    auto env = run("", "--help\n");
    auto result = support::run({fs::read_symlink("/proc/self/exe").string()}, env);
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--device", "--scale", "--headless", "--clock", "--script", "--help"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

// The same script drives the SDL window on a virtual X display. SDL's disk audio driver stands for
// the sound card: what it writes is what a person would hear.
TEST_F(ScriptRun, TheSameScriptDrivesTheWindowUnderXvfbAndItsBeepIsHeard) {
    if (!xvfb) {
        GTEST_SKIP() << kNoXvfb;
    }
    auto result = runInWindow(script(), diskAudio());
    expectTheScriptsResult(result);

    auto sound = soundIn(readSamples(file("audio.raw")), 44100);
    ASSERT_TRUE(sound.has_value()) << "nothing but silence reached the audio device\n" << result.err;
    host::BeepTone tone = host::beepTone(MB_ICONHAND);
    EXPECT_NEAR(sound->milliseconds, tone.milliseconds, 5) << "one tone of the error beep's length";
    EXPECT_NEAR(sound->hertz, tone.hertz, tone.hertz * 0.02) << "the error beep's pitch";
}

// The audio device waits for the first beep: a run that never beeps never opens it.
TEST_F(ScriptRun, AWindowThatNeverBeepsNeverOpensTheAudioDevice) {
    if (!xvfb) {
        GTEST_SKIP() << kNoXvfb;
    }
    auto result = runInWindow("tap 40 60\ndump " + file("dump.txt").string() + "\n", diskAudio());
    EXPECT_EQ(result.exitCode, 7) << result.err;
    EXPECT_NE(support::readFile(file("dump.txt")).find("\nbeeps=0\n"), std::string::npos)
        << support::readFile(file("dump.txt"));
    EXPECT_FALSE(fs::exists(file("audio.raw"))) << "the audio device was opened without a beep";
}

// A machine without sound: the beep is only counted, and the program runs and closes as before.
TEST_F(ScriptRun, WithoutAnAudioDeviceTheWindowStillRunsAndCountsTheBeep) {
    if (!xvfb) {
        GTEST_SKIP() << kNoXvfb;
    }
    auto result = runInWindow(script(), {{"SDL_AUDIODRIVER", "no-such-driver"}});
    expectTheScriptsResult(result);
    EXPECT_NE(result.err.find("no sound for beeps"), std::string::npos) << result.err;
}

} // namespace
