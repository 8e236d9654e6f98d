// The run of planeframe, in its fixed order.
#pragma once

namespace planeframe {

// Connects "input.dat" and "output.dat", reads and echoes the model, refuses
// an unstable structure, notes a solution in double precision, writes the
// results, shows the closing prompt, waits for one console line and ends the
// run with StopRun. StartUp must have run.
[[noreturn]] void RunPlaneframe();

}  // namespace planeframe
