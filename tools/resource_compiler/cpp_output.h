// The generated C++ file: the resources as byte arrays and a static object that registers them
// with the window manager when the program starts (user/resource_module.h).
#pragma once

#include <filesystem>
#include <string>

#include "script_parser.h"

namespace rc {

std::string generateCpp(const Script& script, const std::string& sourceName);
// A make-style dependency file: the output depends on every file a resource was read from.
std::string generateDepfile(const Script& script, const std::string& output);

} // namespace rc
