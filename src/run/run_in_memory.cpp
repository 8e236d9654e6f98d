#include "run/run_in_memory.h"

#include "run/reset_run.h"
#include "textio/platform_memory.h"
#include "textio/run_time_failure.h"

namespace planeframe {

MemoryRunOutcome RunInMemory(const MemoryRunFiles& files, const RunSteps& steps) {
  ResetRun();
  // The handlers of console events and processor exceptions, which only an
  // armed fault ever calls here.
  StartUp();
  memory_platform::ResetFiles();
  if (files.input) memory_platform::SetFile("input.dat", *files.input);
  if (files.priorOutput) memory_platform::SetFile("output.dat", *files.priorOutput);
  memory_platform::SetStandardInput(files.standardInput);
  memory_platform::ArmFault(files.fault);
  std::uint32_t status = 0;
  try {
    RunModel(Model, steps);
    StopRun();
  } catch (const memory_platform::ProcessEnd& end) {
    status = end.status;
  }
  // A file that an interrupted statement kept open is closed by the next
  // reset, outside any run: no fault may strike it there.
  memory_platform::ArmFault({});
  return {status, memory_platform::StandardOutputBytes(), memory_platform::StandardErrorBytes(),
          memory_platform::FindFile("output.dat")};
}

}  // namespace planeframe
