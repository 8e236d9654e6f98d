// The whole analysis of a model that has been read: assembly, partitioned
// solution with its accuracy guard, and member end forces.
#pragma once

#include "analysis/solve_partitioned.h"
#include "model/model_store.h"

namespace planeframe {

// Runs AssembleGlobalStiffness, SolvePartitioned and ComputeMemberEndForces
// on the store s in that order, filling GlobalStiffness, Displacements,
// Reactions and MemberEndForces, and returns how the solution went. Reports
// nothing: the caller refuses an unstable structure (failedPosition != 0,
// the results then meaningless) and notes a solution in double precision.
SolveOutcome AnalyseModel(ModelStore& s);

}  // namespace planeframe
