// calgen [OPTIONS] [FILE]: writes the benchmark calendar as iCalendar, to FILE or stdout.
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calendar_generator.h"

namespace {

// The defaults are typed out here and not read from GeneratorOptions, so a change there has to be
// repeated in this text.
void printHelp(std::ostream& out) {
    out << "usage: calgen [OPTIONS] [FILE]\n"
           "\n"
           "Writes a deterministic iCalendar file (to FILE, else stdout): single appointments,\n"
           "recurring series with EXDATE and RECURRENCE-ID overrides, and tasks.\n"
           "\n"
           "options:\n"
           "  --seed N          the random seed (default 1); the same options give the same file\n"
           "  --from YEAR       the first year (default 2020)\n"
           "  --years N         how many years the items span (default 10)\n"
           "  --appointments N  single appointments (default 20000)\n"
           "  --series N        recurring series (default 500)\n"
           "  --tasks N         tasks (default 2000)\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

// Accepts the text only if the number uses up all of it: "12x", an empty text and a value too
// large for Number all give nullopt. For an unsigned Number a minus sign is refused as well.
template <typename Number> std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns the exit code so that main can report and leave in one statement. 2 stands for bad
// arguments, 1 for output that failed.
int badArguments(const std::string& reason) {
    std::cerr << "calgen: " << reason << " (see calgen --help)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    calgen::GeneratorOptions options;
    std::optional<std::string> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printHelp(std::cout);
            return 0;
        }
        if (arg == "--version") {
            std::cout << "calgen " << DW_VERSION << "\n";
            return 0;
        }
        // Apart from -h, only a double dash marks an option; anything else is the output file,
        // which may stand before, between or after the options.
        if (!arg.starts_with("--")) {
            if (file)
                return badArguments("more than one output file");
            file = arg;
            continue;
        }
        if (i + 1 >= args.size())
            return badArguments(arg + " needs a value");
        // The value is consumed before the name is looked up, so an option handled from here on
        // has to take one.
        const std::string& value = args[++i];
        // The seed is parsed apart from the others because it may use all 64 bits, while they are
        // int.
        if (arg == "--seed") {
            const auto seed = parseNumber<std::uint64_t>(value);
            if (!seed)
                return badArguments("--seed needs a whole number, not '" + value + "'");
            options.seed = *seed;
            continue;
        }
        const auto number = parseNumber<int>(value);
        if (!number || *number < 0)
            return badArguments(arg + " needs a whole number, not '" + value + "'");
        // The range is part of the condition, so "--from 1800" fails here and falls through to the
        // out-of-range message further down. That branch must stay ahead of the last else, which
        // would call the option unknown.
        if (arg == "--from" && *number >= 1900 && *number <= 2100)
            options.firstYear = *number;
        else if (arg == "--years" && *number >= 1 && *number <= 50)
            options.years = *number;
        else if (arg == "--appointments")
            options.appointments = *number;
        else if (arg == "--series")
            options.series = *number;
        else if (arg == "--tasks")
            options.tasks = *number;
        else if (arg == "--from" || arg == "--years")
            return badArguments(arg + " " + value + " is out of range (years 1900-2100, 1 to 50 years)");
        else
            return badArguments("unknown option " + arg);
    }

    calgen::CalendarGenerator generator(options);
    calgen::GeneratorCounts counts;
    if (file) {
        // Binary mode keeps the CRLF line ends as ContentWriter writes them; text mode on Windows
        // would turn each into CR CR LF.
        std::ofstream out(*file, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "calgen: cannot write " << *file << '\n';
            return 1;
        }
        counts = generator.write(out);
        // Closing writes out what is still buffered, so a full disk may show only now. The stream
        // is therefore tested after the close.
        out.close();
        if (!out) {
            std::cerr << "calgen: writing " << *file << " failed\n";
            return 1;
        }
    } else {
        counts = generator.write(std::cout);
        // Flushed before the test for the same reason as the file above.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "calgen: writing to stdout failed\n";
            return 1;
        }
    }
    // The summary goes to stderr because stdout may be carrying the calendar itself.
    std::cerr << "calgen: " << counts.appointments << " appointments, " << counts.series << " series ("
              << counts.exceptionDates << " deleted and " << counts.overrides << " changed occurrences), "
              << counts.tasks << " tasks\n";
    return 0;
}
