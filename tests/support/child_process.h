// Other processes for tests: a tool run to its end, or this test program started again in a role
// (see ChildRole) to act as a second process of the same device.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace support {

using Environment = std::vector<std::pair<std::string, std::string>>;

struct RunResult {
    int exitCode = -1; // 128 + the signal when the process was killed
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    // Starts `argv` with this process's environment plus `env`; stdout and stderr are captured.
    ChildProcess(const std::vector<std::string>& argv, const Environment& env = {});
    // Starts this test program in the role registered under `role`.
    static ChildProcess role(std::string_view role, const Environment& env = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of the child's stdout (without the newline); nothing at its end or on timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the child to end and collects the rest of its output.
    RunResult wait();
    void kill();

private:
    bool pump(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outBuffer_;
    std::string errBuffer_;
    std::optional<int> exitCode_;
};

// Runs `argv` to its end.
RunResult run(const std::vector<std::string>& argv, const Environment& env = {});

// A role this test program plays when a test starts it again with ChildProcess::role. Define one
// at namespace scope in a test file: `support::ChildRole writer("writer", [] { ...; return 0; });`.
// In the child the role runs while the program starts up and its result is the exit code; in the
// test program itself the object does nothing.
class ChildRole {
public:
    ChildRole(const char* name, std::function<int()> body);
};

} // namespace support
