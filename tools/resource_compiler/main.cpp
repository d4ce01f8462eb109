// The resource compiler: a preprocessed resource script in, a C++ file of its resources out.
//   resource_compiler --names NAMES --base DIR --output FILE.cpp [--depfile FILE.d] SCRIPT
// NAMES is the "cc -E -dM" listing of the platform's headers; DIR is where relative file names of
// the script are found. See docs/windows.md.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cpp_output.h"
#include "expression.h"
#include "lexer.h"
#include "script_parser.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "resource_compiler: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string namesFile, base, output, depfile, input;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--names") {
            namesFile = value();
        } else if (a == "--base") {
            base = value();
        } else if (a == "--output") {
            output = value();
        } else if (a == "--depfile") {
            depfile = value();
        } else if (input.empty() && !a.starts_with("--")) {
            input = a;
        } else {
            std::fprintf(stderr, "resource_compiler: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (namesFile.empty() || output.empty() || input.empty()) {
        std::fputs("usage: resource_compiler --names NAMES --base DIR --output FILE.cpp [--depfile FILE.d] "
                   "SCRIPT\n",
                   stderr);
        return 2;
    }
    rc::PlatformNames names;
    std::string error;
    if (!names.load(namesFile, error)) {
        std::fprintf(stderr, "resource_compiler: %s\n", error.c_str());
        return 1;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "resource_compiler: cannot read %s\n", input.c_str());
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        rc::TokenStream tokens(rc::tokenize(text, input));
        rc::Script script = rc::parseScript(tokens, names, std::filesystem::path(base.empty() ? "." : base));
        if (!writeFile(output, rc::generateCpp(script, input))) {
            return 1;
        }
        if (!depfile.empty() && !writeFile(depfile, rc::generateDepfile(script, output))) {
            return 1;
        }
    } catch (const rc::CompileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
