// The state of a run, put back as it is when the process starts, for a
// harness that runs planeframe many times in one process.
#pragma once

namespace planeframe {

// Zeroes the model store and forgets every unit (closing a file still
// connected), so that the next run starts as a fresh process would; then
// clears and masks the floating-point exceptions as StartUp does, without
// installing its handlers. The work arrays of the solution need no reset:
// every run writes each entry it reads.
void ResetRun();

}  // namespace planeframe
