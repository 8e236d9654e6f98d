/*
 * Runs planeframe once on files held in memory: it clears the state, lays out the files, and turns
 * the ProcessEnd exception that ends the run into a returned status.
 */
#include "in_process_run.h"

#include "run/reset_run.h"
#include "run/run_planeframe.h"
#include "textio/platform_memory.h"

namespace planeframe {

std::uint32_t RunInProcess(const InProcessFiles& files) {
  ResetRun();
  memory_platform::ResetFiles();
  if (files.input) memory_platform::SetFile("input.dat", *files.input);
  if (files.priorOutput) memory_platform::SetFile("output.dat", *files.priorOutput);
  memory_platform::SetStandardInput(files.standardInput);
  try {
    RunPlaneframe();
  } catch (const memory_platform::ProcessEnd& end) {
    return end.status;
  }
}

}  // namespace planeframe
