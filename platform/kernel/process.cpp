/*
 * Starts a program either as a registered function on a detached thread or as a host process, and
 * opens URIs through a replaceable opener. CreateProcessW looks in the registry first, then in the
 * file system; both paths end in a ProcessObject, which a detached thread finishes with the exit
 * code and GetExitCodeProcess reads. One mutex guards the program table, the opener and the count
 * of running built-ins; functions are copied out under it and called after it is released.
 */
#include "kernel/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "crt/utf.h"
#include "kernel/busy_threads.h"
#include "kernel/file_system.h"
#include "kernel/handle_table.h"
#include "kernel/help_viewer.h"
#include "kernel/process_object.h"
#include "winbase.h"
#include "winerror.h"

extern char** environ;

namespace kernel::process {
namespace {

std::u16string lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return out;
}

struct Registry {
    std::mutex lock;
    std::map<std::u16string, BuiltInProgram> programs;
    HostOpener opener;
    // Built-in programs started and not yet returned; `ended` is signalled as each returns.
    std::size_t running = 0;
    std::condition_variable ended;
};

Registry& registry() {
    static Registry r;
    // Runs once, inside the first call; other threads wait for it, so the table is filled without
    // taking the lock, and a registerBuiltIn comes later and can replace the entry.
    static const bool seeded = [] {
        r.programs[u"peghelp.exe"] = runHelpViewer;
        return true;
    }();
    (void)seeded;
    return r;
}

// The file name of a built-in program named by `imageName`: a bare name or one in \Windows.
std::optional<std::u16string> builtInKey(std::u16string_view imageName) {
    std::u16string name = lower(imageName);
    if (name.starts_with(u"\\windows\\")) {
        name.erase(0, 9);
    }
    if (name.find(u'\\') != std::u16string::npos) {
        return std::nullopt;
    }
    return name;
}

// With `started` it returns as soon as the child exists, and the caller must reap it; without, it
// blocks until the child ends and is true only for exit code 0. `arguments` must not be empty,
// since argv[0] names the program.
bool runOnHost(const std::vector<std::string>& arguments, pid_t* started = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    if (started != nullptr) {
        *started = pid;
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user's browser first; the desktop's opener when there is none or it fails.
bool defaultOpener(const std::string& uri) {
    const char* browser = std::getenv("DAYWARDEN_BROWSER");
    if (browser != nullptr && *browser != '\0' && runOnHost({browser, uri})) {
        return true;
    }
    return runOnHost({"xdg-open", uri});
}

// The host file of a device executable: a name without a folder in \Windows, then in the root.
std::optional<std::filesystem::path> executablePath(const std::u16string& imageName) {
    std::vector<std::u16string> candidates;
    if (imageName.find(u'\\') == std::u16string::npos) {
        candidates = {u"\\Windows\\" + imageName, u"\\" + imageName};
    } else {
        candidates = {imageName};
    }
    for (const std::u16string& candidate : candidates) {
        auto host = hostPath(candidate.c_str());
        struct stat info {};
        if (host && ::stat(host->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            (info.st_mode & S_IXUSR) != 0) {
            return host;
        }
    }
    return std::nullopt;
}

DWORD nextProcessId() {
    static std::atomic<DWORD> next{0x1000};
    return next.fetch_add(4);
}

} // namespace

void registerBuiltIn(std::u16string_view name, BuiltInProgram program) {
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    r.programs[lower(name)] = std::move(program);
}

bool isBuiltIn(std::u16string_view imageName) {
    auto key = builtInKey(imageName);
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    return key && r.programs.contains(*key);
}

void setHostOpener(HostOpener opener) {
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    r.opener = std::move(opener);
}

void resetHostOpener() {
    setHostOpener(nullptr);
}

std::size_t runningBuiltIns() {
    Registry& r = registry();
    std::lock_guard lock(r.lock);
    return r.running;
}

bool waitForBuiltIns(std::chrono::milliseconds timeout) {
    Registry& r = registry();
    std::unique_lock lock(r.lock);
    // The lock is released while waiting, so ending programs can lower the count; with none
    // running it returns true at once, even for a zero timeout.
    return r.ended.wait_for(lock, timeout, [&] { return r.running == 0; });
}

bool openOnHost(const std::string& uri) {
    HostOpener opener;
    {
        Registry& r = registry();
        std::lock_guard lock(r.lock);
        // Copied so that the opener runs without the lock: it may block until a browser exits, or
        // call setHostOpener itself, which would otherwise deadlock on this mutex.
        opener = r.opener;
    }
    return opener ? opener(uri) : defaultOpener(uri);
}

} // namespace kernel::process

using namespace kernel;

BOOL CreateProcessW(LPCWSTR imageName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
    if (imageName == nullptr || *imageName == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string image(imageName);
    // An own copy, because the thread may read it after the caller has freed or reused the buffer.
    // Null counts as empty.
    std::u16string arguments = commandLine != nullptr ? std::u16string(commandLine) : std::u16string();

    process::BuiltInProgram builtIn;
    if (auto key = process::builtInKey(image)) {
        process::Registry& r = process::registry();
        std::lock_guard lock(r.lock);
        if (auto it = r.programs.find(*key); it != r.programs.end()) {
            builtIn = it->second;
        }
    }
    pid_t pid = 0;
    if (!builtIn) {
        auto host = process::executablePath(image);
        if (!host) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        // The command line goes over unsplit: "a b" arrives as the single argument argv[1], and an
        // empty one adds no argument.
        std::vector<std::string> argv{host->string()};
        if (!arguments.empty()) {
            argv.push_back(crt::toUtf8(arguments));
        }
        if (!process::runOnHost(argv, &pid)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
    }

    // Made only once a built-in is found or the host process runs, so the failures above leave no
    // handle behind. The thread below holds its own reference, so the object lasts until finish
    // even if the handle is closed first.
    auto object = std::make_shared<ProcessObject>(process::nextProcessId());
    HANDLE handle = insertObject(object);
    try {
        if (builtIn) {
            {
                // Raised before the thread exists, so a waitForBuiltIns right after CreateProcessW
                // cannot miss the program.
                std::lock_guard lock(process::registry().lock);
                ++process::registry().running;
            }
            // Counted at work like a thread the kernel starts (except while it waits for a message
            // or an object): a box it is about to show belongs to the state a script looks at next.
            kernel::busy::starting();
            try {
                std::thread([object, builtIn, arguments] {
                    kernel::busy::running();
                    const DWORD code = builtIn(arguments);
                    kernel::busy::ended();
                    // finish comes before the count drops: once waitForBuiltIns returns true, the
                    // handles of the ended programs are already signalled.
                    object->finish(code);
                    process::Registry& r = process::registry();
                    std::lock_guard lock(r.lock);
                    --r.running;
                    r.ended.notify_all();
                }).detach();
            } catch (const std::system_error&) {
                // The thread never ran, so what was announced for it is taken back here; the outer
                // handler then closes the handle and reports the error.
                kernel::busy::abandoned();
                std::lock_guard lock(process::registry().lock);
                --process::registry().running;
                throw;
            }
        } else {
            // The child is reaped here, which also yields its exit code. One killed by a signal
            // has none and reports 1.
            std::thread([object, pid] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                object->finish(WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1u);
            }).detach();
        }
    } catch (const std::system_error&) {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (information != nullptr) {
        information->hProcess = handle;
        information->hThread = nullptr;
        information->dwProcessId = object->id();
        information->dwThreadId = 0;
    } else {
        CloseHandle(handle);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    auto object = lookupObject<ProcessObject>(handle);
    if (!object || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(Waitable::lock());
    *exitCode = object->exitCode().value_or(STILL_ACTIVE);
    return TRUE;
}
