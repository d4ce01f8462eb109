// The statements of a resource script. Each resource type keyword (STRINGTABLE, MENU, ...) has a
// statement reader of its own, registered by name, so that a new kind of resource is a new file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expression.h"
#include "resource.h"
#include "token_stream.h"

namespace rc {

struct Script {
    std::vector<Resource> resources;
    std::set<std::filesystem::path> inputs; // files the resources were read from (PNG, data)
    // STRINGTABLE statements may come several times; their strings become blocks at the end.
    std::map<std::uint16_t, std::u16string> strings;
};

struct StatementContext {
    TokenStream& tokens;
    const PlatformNames& names;
    std::filesystem::path baseDir; // where relative file names are found
    Script& script;

    std::uint16_t word(std::string_view what); // an expression that must fit 16 bits
    std::uint32_t dword(std::string_view what);
    std::vector<std::uint8_t> readFile(const Token& fileName);
    void add(ResourceId type, ResourceId name, std::vector<std::uint8_t> bytes, const Location& where);
};

// Reads the statement after "NAME KEYWORD" (the name is null for STRINGTABLE, which has none).
using StatementReader = std::function<void(StatementContext&, const ResourceId* name, const Location& where)>;

// Registered by statement files at start-up: `static const bool r = registerStatement("MENU", ...);`
bool registerStatement(const std::string& keyword, StatementReader reader);

Script parseScript(TokenStream& tokens, const PlatformNames& names, const std::filesystem::path& baseDir);

} // namespace rc
