// The whole analysis of a model that has been read: equivalent nodal loads,
// assembly, partitioned solution with its accuracy guard, and member end
// forces.
#pragma once

#include "analysis/solve_partitioned.h"
#include "model/model_store.h"

namespace planeframe {

// Runs AddEquivalentNodalLoads, AssembleGlobalStiffness, SolvePartitioned
// and ComputeMemberEndForces on the store s in that order, filling
// LoadVector (the member loads added), GlobalStiffness, Displacements,
// Reactions, MemberEndForces and Solution, the solution in workspace with
// options. Reports nothing: the caller
// refuses an unstable structure (Solution.failedPosition != 0, the results
// then meaningless) and notes a solution in double precision. Returns
// Solution.
const SolveOutcome& AnalyseModel(ModelStore& s, SolveWorkspace& workspace, const SolveOptions& options);

}  // namespace planeframe
