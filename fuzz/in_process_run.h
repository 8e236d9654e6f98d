// One whole run of planeframe inside the calling process, on memory files:
// the same reading, checks, analysis, accuracy guard and results writing as
// the program, ended the way the program ends (normally or with a failure)
// without ending the process. Shared by the whole-run fuzz target and the
// check of the in-process run against the golden cases.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace planeframe {

struct InProcessFiles {
  std::optional<std::string_view> input;          // "input.dat"; none: missing
  std::optional<std::string_view> priorOutput;    // "output.dat" before the run
  std::string_view standardInput;                 // the console's bytes
};

// Puts the run state back as at start-up, lays out the files, runs
// planeframe and returns the exit status it ended with (the full condition
// value, which a process would pass on cut to its low byte). The console,
// standard error and "output.dat" are then in memory_platform's sinks.
std::uint32_t RunInProcess(const InProcessFiles& files);

}  // namespace planeframe
