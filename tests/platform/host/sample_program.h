// A small program for the host's tests: one top-level window "Sample" with two children, run by
// host::runProgram in a second process (the role "sample-program"). Its arguments come from the
// environment: DW_SAMPLE_ARGS, one argument a line. A tap on the frame outside the children beeps
// (MB_ICONHAND). On WM_DESTROY it writes "closed" to the file
// named by DW_SAMPLE_SAVE, as a program saves its settings on exit.
#pragma once

#include <string>

#include "support/child_process.h"

namespace sample {

// The environment that makes the test program run the sample with `args` (one a line).
support::Environment environment(const std::string& args, const std::string& saveFile);

constexpr int kPanelId = 101;
constexpr int kLabelId = 102;

} // namespace sample
