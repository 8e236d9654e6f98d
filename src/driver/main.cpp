// planeframe: linear static analysis of plane rigid frames by the direct
// stiffness method. Reads "input.dat", echoes it on the console, writes the
// results to "output.dat" and waits for one line of console input.
#include "analysis/assemble_global_stiffness.h"
#include "analysis/compute_member_end_forces.h"
#include "analysis/solve_partitioned.h"
#include "driver/model_store.h"
#include "input/model_checks.h"
#include "input/read_loads.h"
#include "input/read_structure.h"
#include "report/write_results.h"
#include "textio/free_form_io.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

using namespace planeframe;

int main() {
  StartUp();
  ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
  ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");

  // Model has static storage, so the global stiffness matrix and the result arrays take no room on
  // main's stack.
  ModelStore& s = Model;
  // This has to come first: the counts, coordinates and freedom lists passed to the later steps
  // are taken from the store it is given to fill.
  ReadStructure(s.NodeX, s.NodeY, s.FreeDofList, s.FixedDofList, s.DofOrder, s.MemberEA,
                s.MemberEI, s.MemberNodes, s.MemberCount, s.NodeCount, s.FreeDofCount,
                s.FixedDofCount, s.NodeFix);
  ReadLoads(s.NodeCount, s.MemberCount, s.LoadVector, s.MemberNodes, s.NodeX, s.NodeY,
            s.MemberUdl);
  AssembleGlobalStiffness(s.GlobalStiffness, s.NodeX, s.NodeY, s.DofOrder, s.MemberNodes,
                          s.MemberCount, s.MemberEA, s.MemberEI, s.NodeCount);
  const SolveOutcome solution =
      SolvePartitioned(s.GlobalStiffness, s.LoadVector, s.Displacements, s.FixedDofList,
                       s.FreeDofList, s.FixedDofCount, s.FreeDofCount, s.NodeCount, s.Reactions);
  // failedPosition counts from 1 among the free freedoms, and 0 means that no pivot failed;
  // FreeDofList turns a position into a global freedom.
  CheckStability(solution.failedPosition, s.FreeDofList);
  // The error passed on is the estimate for the single-precision solution, the one that exceeded
  // ErrorLimit, and not that of the displacements now in the store: an estimate of 0.02 against
  // the limit of 0.001, for instance, leads here.
  if (solution.solvedInDoublePrecision) NoteIllConditioning(solution.singlePrecisionError);
  ComputeMemberEndForces(s.Displacements, s.MemberCount, s.NodeX, s.NodeY, s.MemberNodes,
                         s.MemberEA, s.MemberEI, s.MemberEndForces, s.MemberUdl);
  WriteResults(s.Displacements, s.Reactions, s.MemberEndForces, s.MemberCount, s.NodeCount);

  WriteFreeForm(ConsoleOutputUnit, "Press any key to continue");
  // No variable is passed to receive the input; the results have been handed to WriteResults
  // before this wait begins.
  ReadFreeForm(ConsoleInputUnit);
  StopRun();
}
