// cedev sync ...: checked here, run by cedev-sync. The command line goes to it unchanged, and the
// process becomes it (exec), so standard input (a password), output and the exit status are
// cedev-sync's own. The program is the one beside this executable, never one found on the PATH.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "command.h"
#include "sync_commands.h"

namespace cedev {

namespace {

int runSyncProgram(Context& context) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return context.fail("cannot find cedev's own executable: " + ec.message());
    std::string program = (self.parent_path() / syncProgramName).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> words = context.commandLine();
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    return context.fail("cannot run " + program + ": " + std::strerror(errno));
}

Registration add(syncAddCommand(runSyncProgram));
Registration list(syncListCommand(runSyncProgram));
Registration remove(syncRemoveCommand(runSyncProgram));
Registration run(syncRunCommand(runSyncProgram));

} // namespace

} // namespace cedev
