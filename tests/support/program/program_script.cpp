/*
 * Turns a test's short script into a file with full paths, runs the program on it in a child
 * process and hands back its exit code and output. The test then reads the dumps and shots from
 * the work folder. Program and device tool are both pointed at the test's one device, so the tool
 * can work on what the program left there.
 */
#include "support/program/program_script.h"

#include <fstream>

#include "support/files.h"

namespace support {

// The loop passes a newline only when a space follows it: for "Day", the dump "Day\n  a\nWeek"
// gives "Day\n  a", without the last newline. A header that is not found gives an empty string.
std::string dumpSection(const std::string& dump, const std::string& header) {
    std::size_t start = dump.find(header);
    if (start == std::string::npos) {
        return {};
    }
    std::size_t end = start;
    while ((end = dump.find('\n', end)) != std::string::npos && end + 1 < dump.size() &&
           dump[end + 1] == ' ') {
        ++end;
    }
    return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ProgramScriptTest::program() {
    return std::string(DW_BINARY_DIR) + "/daywarden/daywarden";
}

std::string ProgramScriptTest::read(const std::string& name) const {
    return readFile(file(name));
}

std::vector<std::string> ProgramScriptTest::command(const std::vector<std::string>& extra) const {
    // A hung program is killed rather than hanging the test.
    std::vector<std::string> argv{"/usr/bin/timeout",
                                  "-s",
                                  "KILL",
                                  "60",
                                  program(),
                                  "--headless",
                                  "--device",
                                  device.path().string(),
                                  "--clock",
                                  "2026-12-22T09:00"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

RunResult ProgramScriptTest::runScript(const std::vector<std::string>& lines, const Environment& env) {
    std::ofstream script(file("script.txt"));
    for (const std::string& line : lines) {
        // The prefix is five characters long, so "dump day.txt" becomes an idle line and a dump to
        // day.txt in the work folder.
        if (line.rfind("dump ", 0) == 0) {
            script << "idle\ndump " << file(line.substr(5)).string() << "\n";
        } else if (line.rfind("shot ", 0) == 0) {
            script << "shot " << file(line.substr(5)).string() << "\n";
        } else {
            script << line << "\n";
        }
    }
    // Flushes the lines to the file before the child reads it.
    script.close();
    return run(command({"--script", file("script.txt").string()}), env);
}

std::string ProgramScriptTest::cedev(const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(DW_BINARY_DIR) + "/tools/cedev"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult result = run(argv, device.environment());
    // Not fatal, so the output is returned after a failure too.
    EXPECT_EQ(result.exitCode, 0) << args.front() << ": " << result.err;
    return result.out;
}

AppSettings ProgramScriptTest::stored() const {
    AppSettings settings;
    settings.load();
    return settings;
}

} // namespace support
