/*
 * Takes one analysis from connecting its files to the closing prompt, each phase handing its
 * results on through s. The steps can leave out output, prompt or refusal but never reorder the
 * phases.
 */
#include "run/run_model.h"

#include "analysis/analyse_model.h"
#include "input/model_checks.h"
#include "input/read_model.h"
#include "results_file/write_results.h"
#include "run/reset_run.h"
#include "textio/free_form_io.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {

void RunModel(ModelStore& s, const RunSteps& steps) {
  ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
  if (steps.resultsFile) {
    ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
    CheckFilesApart();
  }

  ReadModel(s, steps.echo);
  AnalyseModel(s, RunWorkspace, SolveOptions{});
  // Leaves before CheckStability, which would end the run; the caller gets the unstable model,
  // with no results written.
  if (s.Solution.failedPosition != 0 && !steps.refuseUnstable) return;
  CheckStability(s);
  if (s.Solution.solvedInDoublePrecision) NoteIllConditioning(s.Solution.singlePrecisionError);
  if (steps.resultsFile) {
    WriteResults(s);
    // From here on an interruption leaves complete results behind.
    SetConsoleEventStatus(EventNumberStatus);
  }

  if (steps.closingPrompt) {
    WriteFreeForm(ConsoleOutputUnit, "Press any key to continue");
    ReadFreeForm(ConsoleInputUnit);
  }
}

}  // namespace planeframe
