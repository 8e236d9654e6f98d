// The results of the solved load cases: displacements, reactions, member end
// forces, diagrams and extremes, and each case's equilibrium residual.
#pragma once

#include <vector>

#include "frame_analysis/case_loads.h"
#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// A load case once solved: its loads, and per freedom 3 * node + k its
// displacement in the support's axes (a fixed freedom's prescribed value).
struct SolvedCase {
  CaseLoads loads;
  std::vector<double> displacements;
  double largestLoad = 0.0;  // of the right-hand side, for the residual
};

// Fills results[c] for every case c of model (results sized by the
// caller): the displacements turned back into global axes, the members'
// end forces (stiffness times end displacements plus fixed-end forces),
// their diagrams and extremes, the reactions and the residual from the
// balance of the nodes. Checks nothing.
void RecoverCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const std::vector<SolvedCase>& cases,
                        std::vector<FrameResult>& results);

// Per node in global axes: u, v from the support's axes, and r.
void DisplacementsInGlobalAxes(const FrameFreedoms& freedoms, const std::vector<double>& values,
                               std::vector<std::array<double, 3>>& displacements);

}  // namespace planeframe
