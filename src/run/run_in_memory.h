// One whole run inside the calling process, on memory files
// (textio/platform_memory.cpp): the same reading, checks, analysis,
// accuracy guard and results writing as the program, ended the way the
// program ends (normally or with a failure) without ending the process.
// Behind the whole-run fuzz target, the in-process check against the golden
// cases and the workbench in the browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/run_model.h"
#include "textio/platform_memory.h"

namespace planeframe {

struct MemoryRunFiles {
  std::optional<std::string_view> input;        // "input.dat"; none: missing
  std::optional<std::string_view> priorOutput;  // "output.dat" before the run
  std::string_view standardInput;               // the console's bytes
  memory_platform::Fault fault{};               // a failing I/O call (none by default)
};

struct MemoryRunOutcome {
  // The exit status the run ended with (the full condition value, which a
  // process passes on cut to its low byte).
  std::uint32_t status;
  std::string_view console;        // standard output
  std::string_view standardError;  // the messages
  const std::string* resultsFile;  // "output.dat", nullptr when there is none
};

// Puts the run state back as at start-up (ResetRun, then StartUp), lays out
// the files, arms the fault, runs RunModel with the steps and then StopRun,
// and returns how it ended. The views stay valid until the next run; the
// model is in Model.
MemoryRunOutcome RunInMemory(const MemoryRunFiles& files, const RunSteps& steps);

}  // namespace planeframe
