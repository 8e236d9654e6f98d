/*
 * Chains the stages of the analysis through the store, each working on what the earlier ones left
 * there.
 */
#include "analysis/analyse_model.h"

#include "analysis/assemble_global_stiffness.h"
#include "analysis/compute_member_end_forces.h"
#include "analysis/equivalent_nodal_loads.h"
#include "analysis/solve_partitioned.h"

namespace planeframe {

const SolveOutcome& AnalyseModel(ModelStore& s, SolveWorkspace& workspace, const SolveOptions& options) {
  AddEquivalentNodalLoads(s, s.LoadVector);
  AssembleGlobalStiffness(s, s.GlobalStiffness);
  s.Solution = SolvePartitioned(s, s.Displacements, s.Reactions, workspace, options);
  // There is no early return: this runs after a failed solution too.
  ComputeMemberEndForces(s, s.MemberEndForces);
  return s.Solution;
}

}  // namespace planeframe
