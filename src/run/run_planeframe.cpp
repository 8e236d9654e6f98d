/*
 * Carries the console program through its whole sequence on the global Model, from connecting both
 * files to StopRun.
 */
#include "run/run_planeframe.h"

#include "analysis/analyse_model.h"
#include "model/model_store.h"
#include "input/model_checks.h"
#include "input/read_model.h"
#include "results_file/write_results.h"
#include "textio/free_form_io.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {

void RunPlaneframe() {
  ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
  ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");

  ModelStore& s = Model;
  ReadModel(s, Echo::On);
  const SolveOutcome solution = AnalyseModel(s);
  // Has to come before WriteResults: an unstable structure ends the run here, so no results are
  // written for it.
  CheckStability(solution.failedPosition, s.FreeDofList);
  if (solution.solvedInDoublePrecision) NoteIllConditioning(solution.singlePrecisionError);
  WriteResults(s.Displacements, s.Reactions, s.MemberEndForces, s.MemberCount, s.NodeCount);

  WriteFreeForm(ConsoleOutputUnit, "Press any key to continue");
  ReadFreeForm(ConsoleInputUnit);
  // The [[noreturn]] declaration relies on this call not coming back.
  StopRun();
}

}  // namespace planeframe
