// planeframe's run, the one routine behind every front end: the console
// program, planeframe-report, the in-memory runs of the fuzzing and of the
// workbench. The steps say what a front end wants of it; the phases always
// run in planeframe's order.
#pragma once

#include "input/echo.h"
#include "model/model_store.h"

namespace planeframe {

struct RunSteps {
  Echo echo;            // each record on the console as soon as it is read
  bool resultsFile;     // "output.dat" connected at the start, the results written to it
  bool closingPrompt;   // "Press any key to continue", then one line of console input
  bool refuseUnstable;  // an unstable structure ends the run with its refusal (110);
                        // otherwise it is returned, for the caller to show and then refuse
};

// The console program: echo, results file, prompt.
inline constexpr RunSteps PlaneframeSteps{Echo::On, true, true, true};
// A program that shows the model: silent reading, no results file and no
// prompt, an unstable structure returned to be drawn.
inline constexpr RunSteps ShowModelSteps{Echo::Off, false, false, false};

// Connects "input.dat" (and "output.dat", refused when it is "input.dat"
// under another name), reads the model into s, analyses it, refuses an
// unstable structure, notes a solution in double precision, writes the
// results file and prompts, as the steps ask. A console event ends the run
// with status 200 until the results file is complete, and with the event's
// own number after it. A refused model or
// a failing unit ends the run through the failure path, as does the
// refusal of an unstable structure; otherwise RunModel returns with the
// analysed model in s (Solution.failedPosition != 0 only when steps leave
// the refusal to the caller), and the caller ends the run (StopRun).
void RunModel(ModelStore& s, const RunSteps& steps);

}  // namespace planeframe
