#include "cpp_output.h"

#include <sstream>

namespace rc {
namespace {

std::string idFields(const ResourceId& id, int index, const char* role, std::ostringstream& names) {
    if (id.isNumber) {
        return std::to_string(id.number) + ", nullptr";
    }
    std::string var = std::string(role) + std::to_string(index);
    names << "const char16_t " << var << "[] = {";
    for (char16_t c : id.name) {
        names << static_cast<unsigned>(c) << ", ";
    }
    names << "0};\n";
    return "0, " + var;
}

std::string escapeDepPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') {
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

} // namespace

std::string generateCpp(const Script& script, const std::string& sourceName) {
    std::ostringstream out;
    std::ostringstream data;
    std::ostringstream names;
    std::ostringstream records;
    int index = 0;
    for (const Resource& r : script.resources) {
        data << "alignas(4) const unsigned char data" << index << "[] = {";
        for (std::size_t i = 0; i < r.bytes.size(); ++i) {
            data << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(r.bytes[i]) << ",";
        }
        if (r.bytes.empty()) {
            data << "0"; // an array cannot be empty; the record's size says 0
        }
        data << "};\n";
        records << "    {" << idFields(r.type, index, "type", names) << ", "
                << idFields(r.name, index, "name", names) << ", data" << index << ", " << r.bytes.size()
                << "},\n";
        ++index;
    }
    out << "// Generated from " << sourceName << " by the resource compiler. Do not edit.\n"
        << "#include \"user/resource_module.h\"\n\n"
        << "namespace {\n\n"
        << data.str() << names.str() << "\nconst user::resources::Record records[] = {\n"
        << records.str() << "};\n\n"
        << "const user::resources::Registration registration(records);\n\n"
        << "} // namespace\n";
    return out.str();
}

std::string generateDepfile(const Script& script, const std::string& output) {
    std::string out = escapeDepPath(output) + ":";
    for (const auto& input : script.inputs) {
        out += " " + escapeDepPath(input.string());
    }
    return out + "\n";
}

} // namespace rc
