// The state of a run, put back as it is when the process starts, for a
// harness that runs planeframe many times in one process.
#pragma once

#include "analysis/solve_partitioned.h"

namespace planeframe {

// The work arrays of the run's solution, beside the model store (Model);
// zero at start-up like every static object.
extern SolveWorkspace RunWorkspace;

// Zeroes the model store and the solution's workspace and forgets every unit
// (closing a file still connected), so that the next run starts as a fresh
// process would; then clears and masks the floating-point exceptions as
// StartUp does, without installing its handlers.
void ResetRun();

}  // namespace planeframe
