#include "cmdline/parser.h"

#include <getopt.h>

namespace cmdline {

namespace {

// getopt_long's code for the option at `index` of the table, above every character.
constexpr int firstLongCode = 256;

std::string dashed(const Option& option) {
    return "--" + option.name;
}

// The options a non-matching "--text" could have meant: every one its text abbreviates.
std::string candidates(std::string_view text, const std::vector<Option>& options) {
    std::string_view name = text.substr(2);
    name = name.substr(0, name.find('='));
    std::string found;
    for (const Option& option : options)
        if (option.name.starts_with(name))
            found += (found.empty() ? "" : ", ") + dashed(option);
    return found;
}

} // namespace

bool Parsed::has(std::string_view name) const {
    for (const auto& [given, value] : this->given)
        if (given == name)
            return true;
    return false;
}

std::optional<std::string> Parsed::value(std::string_view name) const {
    std::optional<std::string> last;
    for (const auto& [given, value] : this->given)
        if (given == name)
            last = value;
    return last;
}

Parsed parse(const std::vector<std::string>& args, const std::vector<Option>& options, Operands operands) {
    // "-" returns each operand in its place (whatever POSIXLY_CORRECT says), "+" stops at the first
    // one; the ":" reports a missing value apart from an unknown option.
    std::string shortOptions = operands == Operands::Anywhere ? "-:" : "+:";
    std::vector<option> longOptions;
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        int takes = o.value.empty() ? no_argument : required_argument;
        longOptions.push_back({o.name.c_str(), takes, nullptr, firstLongCode + static_cast<int>(i)});
        if (o.letter != 0)
            shortOptions += std::string(1, o.letter) + (o.value.empty() ? "" : ":");
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long permutes the array it is given: it gets copies.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back("program");
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());

    auto indexOf = [&](int code) -> int {
        if (code >= firstLongCode)
            return code - firstLongCode;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i].letter == code)
                return static_cast<int>(i);
        return -1;
    };

    Parsed parsed;
    optind = 0; // 0, not 1: glibc starts afresh, with the new option string
    opterr = 0; // the messages are ours, with the program's name
    for (;;) {
        int code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1)
            break;
        if (code == 1) {
            parsed.operands.push_back(optarg);
            continue;
        }
        if (code == ':') {
            int index = indexOf(optopt);
            parsed.error =
                (index >= 0 ? dashed(options[index]) + " needs a value (" + options[index].value + ")"
                            : std::string("an option needs a value"));
            return parsed;
        }
        if (code == '?') {
            std::string text = argv[optind - 1];
            if (optopt >= firstLongCode)
                parsed.error = dashed(options[optopt - firstLongCode]) + " takes no value";
            else if (optopt != 0)
                parsed.error = "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
            else if (std::string meant = candidates(text, options); meant.find(',') != std::string::npos)
                parsed.error = "'" + text + "' is ambiguous: " + meant;
            else
                parsed.error = "unknown option '" + text + "'";
            return parsed;
        }
        int index = indexOf(code);
        parsed.given.emplace_back(options[index].name, optarg ? optarg : "");
    }
    for (int i = optind; i < argc; ++i)
        parsed.operands.push_back(argv[i]);
    return parsed;
}

} // namespace cmdline
