// calgen [OPTIONS] [FILE]: writes the benchmark calendar as iCalendar, to FILE or stdout (also FILE -).
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calendar_generator.h"
#include "cmdline/help_text.h"
#include "cmdline/parser.h"

namespace {

// Turns the command line into a GeneratorOptions, runs the generator once and reports what it
// wrote. The table below feeds both the parser and the help text, and main looks its entries up
// again by name, so a renamed option has to change in both places. The calendar may go to stdout,
// so error messages and the closing summary go to stderr. The exit status is 2 for bad arguments,
// 1 when the output cannot be written and 0 otherwise.
const std::vector<cmdline::Option> options = {
    {"seed", 0, "N", "the random seed (default 1); the same options give the same file"},
    {"from", 0, "YEAR", "the first year, 1900 to 2100 (default 2020)"},
    {"years", 0, "N", "how many years the items span, 1 to 100 (default 10)"},
    {"appointments", 0, "N", "single appointments (default 20000)"},
    {"series", 0, "N", "recurring series (default 500)"},
    {"tasks", 0, "N", "tasks (default 2000)"},
    {"help", 'h', "", "show this text"},
    {"version", 0, "", "show the version"},
};

void printHelp(std::ostream& out) {
    out << "usage: calgen [OPTIONS] [FILE]\n"
           "\n"
        << cmdline::wrap(
               "Writes a deterministic iCalendar file (to FILE; to stdout without one or with -) shaped like "
               "people's exports: single appointments, recurring series of the usual rule shapes with EXDATE "
               "and RECURRENCE-ID overrides, and tasks; times in several time zones (with their VTIMEZONE "
               "blocks, two without), in UTC and floating; texts in many scripts.",
               0)
        << "\noptions:\n"
        << cmdline::optionList(options);
}

// Accepts the text only if the whole of it is a number that fits the type. from_chars skips no
// spaces and takes no plus sign, and for an unsigned type no minus either. "12x" converts to 12
// but leaves `end` at the x, so it is refused; an empty or overflowing text sets `error`.
template <typename Number> std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int badArguments(const std::string& reason) {
    std::cerr << "calgen: " << reason << " (see calgen --help)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const cmdline::Parsed parsed = cmdline::parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!parsed.error.empty())
        return badArguments(parsed.error);
    // Help and version are answered before the operands and numbers are checked, so "calgen --help
    // a b" still prints the help; an error from the parser itself comes first.
    if (parsed.has("help")) {
        printHelp(std::cout);
        return 0;
    }
    if (parsed.has("version")) {
        std::cout << "calgen " << DW_VERSION << "\n";
        return 0;
    }
    if (parsed.operands.size() > 1)
        return badArguments("more than one output file");
    std::optional<std::string> file;
    if (!parsed.operands.empty() && parsed.operands[0] != "-")
        file = parsed.operands[0];

    calgen::GeneratorOptions generatorOptions;
    if (std::optional<std::string> value = parsed.value("seed")) {
        const auto seed = parseNumber<std::uint64_t>(*value);
        if (!seed)
            return badArguments("--seed needs a whole number, not '" + *value + "'");
        generatorOptions.seed = *seed;
    }
    struct Count {
        const char* name;
        int low, high;
        int* target;
    };
    // Each row ties an option to its inclusive limits and to the field it sets. The pointers lead
    // into generatorOptions, which therefore has to be declared before the table. An option that
    // is not given leaves its field at the default of the struct, which the help text repeats by
    // hand.
    const Count counts[] = {
        {"from", 1900, 2100, &generatorOptions.firstYear},
        {"years", 1, 100, &generatorOptions.years},
        {"appointments", 0, 10'000'000, &generatorOptions.appointments},
        {"series", 0, 10'000'000, &generatorOptions.series},
        {"tasks", 0, 10'000'000, &generatorOptions.tasks},
    };
    for (const Count& count : counts) {
        std::optional<std::string> value = parsed.value(count.name);
        if (!value)
            continue;
        const auto number = parseNumber<int>(*value);
        if (!number)
            return badArguments(std::string("--") + count.name + " needs a whole number, not '" + *value +
                                "'");
        if (*number < count.low || *number > count.high)
            return badArguments(std::string("--") + count.name + " " + *value + " is out of range (" +
                                std::to_string(count.low) + " to " + std::to_string(count.high) + ")");
        *count.target = *number;
    }

    calgen::CalendarGenerator generator(generatorOptions);
    calgen::GeneratorCounts written;
    if (file) {
        // Binary mode keeps the CRLF line ends as written on platforms that translate newlines.
        // Opening empties an existing file, so it happens after all arguments have been accepted.
        std::ofstream out(*file, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "calgen: cannot write " << *file << '\n';
            return 1;
        }
        written = generator.write(out);
        // Closing flushes what is still buffered, and a full disk may show up no earlier than
        // here; hence the stream is tested after close().
        out.close();
        if (!out) {
            std::cerr << "calgen: writing " << *file << " failed\n";
            return 1;
        }
    } else {
        written = generator.write(std::cout);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "calgen: writing to stdout failed\n";
            return 1;
        }
    }
    // Adds the plural s for every count but one: "1 task", "0 tasks". "series" is the same in both
    // forms and is written directly.
    auto counted = [](int count, const char* what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    std::cerr << "calgen: " << counted(written.appointments, "appointment") << ", " << written.series
              << " series (" << written.openSeries << " without an end; " << written.exceptionDates
              << " deleted and " << written.overrides << " changed occurrences), "
              << counted(written.tasks, "task") << "\n";
    return 0;
}
