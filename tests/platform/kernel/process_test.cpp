// Starting device programs: the help viewer, registered built-in programs and executables of the
// device file system, with their exit codes.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kernel/busy_threads.h"
#include "kernel/file_system.h"
#include "kernel/process.h"
#include "support/temp_device.h"
#include "winbase.h"
#include "winerror.h"

namespace {

// Runs programs on a temporary device and replaces the host's opener with one that records each
// URI in `opened`, so the help viewer's result can be compared and no real viewer starts.
class Processes : public support::DeviceTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without
        // its device.
        ASSERT_TRUE(device.isOpen());
        kernel::process::setHostOpener([this](const std::string& uri) {
            // The opener can be called on a built-in's own thread, hence the lock. The tests read
            // `opened` without it, after run() has waited for the program's end.
            std::lock_guard lock(mutex);
            opened.push_back(uri);
            return true;
        });
    }
    // The recorder holds this fixture's `this`, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { kernel::process::resetHostOpener(); }

    // The path must resolve inside the device, as the result is dereferenced unchecked; the file
    // itself need not exist yet.
    std::filesystem::path deviceFile(const char16_t* path) { return *kernel::hostPath(path); }
    void write(const char16_t* path, const std::string& content, bool executable = false) {
        auto host = deviceFile(path);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host) << content;
        if (executable) {
            ::chmod(host.c_str(), 0755);
        }
    }
    // Starts the program and waits for its end; the exit code, or -1 when it could not start.
    long run(const char16_t* image, const char16_t* commandLine) {
        // CreateProcessW takes a command line it may write to, so it gets a local copy. A null
        // command line is passed on as null, not as an empty string.
        std::u16string line = commandLine != nullptr ? commandLine : u"";
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(image, commandLine != nullptr ? line.data() : nullptr, nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, nullptr, &info)) {
            return -1;
        }
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        CloseHandle(info.hProcess);
        return static_cast<long>(code);
    }

    std::mutex mutex;
    std::vector<std::string> opened;
};

// The document is given by its bare name and found in \Windows. The part from "#" on is no part of
// the file name and is put back at the end of the URI.
TEST_F(Processes, HelpViewerShowsTheDevicesFileWithItsAnchor) {
    write(u"\\Windows\\Daywarden.htm", "<html></html>");
    EXPECT_EQ(run(u"peghelp.exe", u"Daywarden.htm#Main_Contents"), 0);
    ASSERT_EQ(opened.size(), 1u);
    std::string expected = "file://" +
                           std::filesystem::absolute(deviceFile(u"\\Windows\\Daywarden.htm")).string() +
                           "#Main_Contents";
    EXPECT_EQ(opened[0], expected);

    // Names are matched without regard to case, bare or in \Windows.
    EXPECT_EQ(run(u"\\windows\\PEGHELP.EXE", u"daywarden.htm"), 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].find('#'), std::string::npos);
}

TEST_F(Processes, HelpViewerWithoutItsFileEndsWithOneAndShowsNothing) {
    // 1 is the viewer's own exit code: the program did start, or run() would have given -1.
    EXPECT_EQ(run(u"peghelp.exe", u"Missing.htm#Main_Contents"), 1);
    EXPECT_EQ(run(u"peghelp.exe", nullptr), 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(Processes, RegisteredBuiltInGetsTheCommandLine) {
    std::u16string seen;
    // The lambda writes `seen` on the built-in's side; reading it below is in order because run()
    // returns only after waiting for the program.
    kernel::process::registerBuiltIn(u"Probe.exe", [&](const std::u16string& line) {
        seen = line;
        return DWORD{7};
    });
    EXPECT_TRUE(kernel::process::isBuiltIn(u"\\Windows\\probe.exe"));
    // A path to another folder does not name the built-in, even with the same file name.
    EXPECT_FALSE(kernel::process::isBuiltIn(u"\\Program Files\\probe.exe"));
    EXPECT_EQ(run(u"probe.exe", u"a b"), 7);
    EXPECT_EQ(seen, u"a b");
}

TEST_F(Processes, BuiltInsStillRunningAreCountedUntilTheyReturn) {
    // Manual reset, so it stays signalled once set. It is closed only after the built-in has
    // returned, as the built-in waits on it.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    kernel::process::registerBuiltIn(u"Waiter.exe", [release](const std::u16string&) {
        WaitForSingleObject(release, INFINITE);
        return DWORD{0};
    });
    // The counts below are absolute, so the test needs to begin with no built-in running.
    ASSERT_EQ(kernel::process::runningBuiltIns(), 0u);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(
        CreateProcessW(u"waiter.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(kernel::process::runningBuiltIns(), 1u) << "counted from the start, before its thread runs";
    // The built-in is still held by the event, so this short wait has to run out.
    EXPECT_FALSE(kernel::process::waitForBuiltIns(std::chrono::milliseconds(20)));
    SetEvent(release);
    EXPECT_TRUE(kernel::process::waitForBuiltIns(std::chrono::seconds(10)));
    EXPECT_EQ(kernel::process::runningBuiltIns(), 0u);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(info.hProcess);
    CloseHandle(release);
}

// Automation's idle waits for threads at work: a built-in about to show its window is one of them,
// from the call that starts it until it ends (its own waits for messages or objects aside).
TEST_F(Processes, ABuiltInIsAtWorkFromItsStartUntilItEnds) {
    std::promise<void> gate;
    // Shared, because a shared_future can be copied into the lambda and a plain future cannot.
    // This local hides the fixture's `opened`.
    std::shared_future<void> opened = gate.get_future().share();
    kernel::process::registerBuiltIn(u"Worker.exe", [opened](const std::u16string&) {
        opened.wait(); // a host wait, not one of the device's: still at work
        return DWORD{0};
    });
    // Compared by difference, since other threads may already be counted.
    const int before = kernel::busy::count();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(
        CreateProcessW(u"worker.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(kernel::busy::count(), before + 1) << "at work before its thread has run";
    gate.set_value();
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    // Nothing waits between the two checks, so the count must have dropped by the time the process
    // handle is signalled.
    EXPECT_EQ(kernel::busy::count(), before) << "no longer once it has ended";
    CloseHandle(info.hProcess);
}

// The program is a shell script that stores its first argument and exits with 3. "hello there"
// must arrive as one argument; split at the space, the file would hold only "hello".
TEST_F(Processes, DeviceExecutableRunsOnTheHostWithItsArgument) {
    auto out = deviceFile(u"\\out.txt");
    write(u"\\Windows\\tool.exe", "#!/bin/sh\nprintf '%s' \"$1\" > '" + out.string() + "'\nexit 3\n", true);
    EXPECT_EQ(run(u"TOOL.EXE", u"hello there"), 3);
    std::ifstream in(out);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "hello there");
}

// Three causes give the same error: no such file, a file without execute permission, and a path
// that leaves the device. A call without image and command line fails too.
TEST_F(Processes, MissingOrNonExecutableImagesFail) {
    write(u"\\Windows\\notes.exe", "not a program");
    for (const char16_t* image : {u"nothing.exe", u"notes.exe", u"\\..\\escape.exe"}) {
        SetLastError(0);
        PROCESS_INFORMATION info{};
        EXPECT_FALSE(
            CreateProcessW(image, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_FALSE(
        CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
}

} // namespace
