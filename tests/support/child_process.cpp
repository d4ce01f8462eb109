/*
 * Starts a process with its stdout and stderr on pipes, collects what it writes and turns its end
 * into an exit code. readLine and wait both read through pump, which fills two shared buffers, so
 * lines already taken by readLine are absent from wait's result. The destructor kills and reaps a
 * child nobody waited for. A role is passed in an environment variable: ChildProcess::role
 * restarts the running program with it set, and the matching ChildRole object runs its body and
 * exits.
 */
#include "support/child_process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace support {

namespace {

constexpr const char* roleVariable = "DW_TEST_CHILD_ROLE";

// Follows the shell's convention: a child that returns 3 gives 3, one ended by SIGKILL (9) gives
// 128 + 9 = 137.
int decodeStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& env) {
    std::vector<std::string> environment;
    // Drops inherited entries that env replaces, so no name appears twice. The check for '=' after
    // the name keeps longer names apart: "HOME" removes "HOME=/root" but not "HOMEDIR=/x".
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        bool overridden = false;
        for (const auto& [name, value] : env)
            overridden |= entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                          entry[name.size()] == '=';
        if (!overridden)
            environment.emplace_back(entry);
    }
    for (const auto& [name, value] : env)
        environment.push_back(name + "=" + value);
    // The pointers refer into the strings of environment, so that vector must be complete before
    // this and stay unchanged until the spawn.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes the original pipe ends in the child. The copies made by dup2 as descriptors
    // 1 and 2 do not inherit the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // posix_spawn does not search PATH, so argv[0] must be a usable path. It returns the error
    // number instead of setting errno.
    int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    // The write ends are closed next in the parent too; held open here, they would keep pump from
    // ever seeing the end of a stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv.at(0) << ": " << std::strerror(rc);
        // Marks the object as not started, so wait returns the default result and the destructor
        // sends no signal.
        pid_ = -1;
    }
}

ChildProcess ChildProcess::role(std::string_view role, const Environment& env) {
    Environment withRole = env;
    withRole.emplace_back(roleVariable, std::string(role));
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        ADD_FAILURE() << "cannot find this test program: " << std::strerror(errno);
        length = 0;
    }
    return ChildProcess({std::string(self, static_cast<size_t>(length))}, withRole);
}

// The source is left with -1 in its handles, so its destructor neither kills the child nor closes
// the pipes.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)), outBuffer_(std::move(other.outBuffer_)),
      errBuffer_(std::move(other.errBuffer_)), exitCode_(other.exitCode_) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exitCode_) {
        // Killing comes first, since wait would otherwise last as long as the child chose to run.
        kill();
        wait();
    }
    if (out_ >= 0)
        ::close(out_);
    if (err_ >= 0)
        ::close(err_);
}

// Reads whatever the child has written within `timeout`; false once both streams are at their end.
bool ChildProcess::pump(std::chrono::milliseconds timeout) {
    // poll skips negative descriptors and reports no events for them, so a stream already closed
    // needs no special case.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
    if (ready <= 0)
        return out_ >= 0 || err_ >= 0;
    int* ends[2] = {&out_, &err_};
    std::string* buffers[2] = {&outBuffer_, &errBuffer_};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char chunk[4096];
        ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
        if (n > 0) {
            buffers[i]->append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(*ends[i]);
            *ends[i] = -1;
        }
    }
    return out_ >= 0 || err_ >= 0;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    // One deadline for the whole call: output that brings no newline does not extend the time.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        size_t end = outBuffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = outBuffer_.substr(0, end);
            outBuffer_.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // An unfinished last line stays in the buffer, and wait hands it out later.
        if (out_ < 0 || left.count() <= 0)
            return std::nullopt;
        pump(left);
    }
}

RunResult ChildProcess::wait() {
    RunResult result;
    if (pid_ <= 0)
        return result;
    // Both pipes are emptied before waitpid, because a child blocked on a full pipe would not
    // exit. The second is just the polling step, not a limit on the wait.
    while (pump(std::chrono::milliseconds(1000))) {
    }
    if (!exitCode_) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exitCode_ = decodeStatus(status);
    }
    result.exitCode = *exitCode_;
    result.out = std::move(outBuffer_);
    result.err = std::move(errBuffer_);
    outBuffer_.clear();
    errBuffer_.clear();
    return result;
}

void ChildProcess::kill() {
    // Once the child is reaped its pid may belong to another process, so no signal is sent after
    // that.
    if (pid_ > 0 && !exitCode_)
        ::kill(pid_, SIGKILL);
}

RunResult run(const std::vector<std::string>& argv, const Environment& env) {
    return ChildProcess(argv, env).wait();
}

ChildRole::ChildRole(const char* name, std::function<int()> body) {
    const char* wanted = std::getenv(roleVariable);
    // In an ordinary run the variable is unset and the constructor returns at once.
    if (!wanted || std::strcmp(wanted, name) != 0)
        return;
    int code = body();
    std::fflush(stdout);
    std::exit(code);
}

} // namespace support
