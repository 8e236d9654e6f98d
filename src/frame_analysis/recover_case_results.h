// The results of the solved load cases: displacements, reactions, member end
// forces, diagrams and extremes, and each case's equilibrium residual.
#pragma once

#include <vector>

#include "frame_analysis/solved_case.h"
#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// Completes results[c] for every case c of model, whose member end forces
// FormMemberEndForces has filled (and the nodes' sums in cases[c]): the
// displacements turned back into global axes, the members' diagrams and
// extremes, the reactions and the residual from the balance of the nodes.
// Checks nothing.
void RecoverCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const std::vector<SolvedCase>& cases,
                        std::vector<FrameResult>& results);

// Per node in global axes: u, v from the support's axes, and r.
void DisplacementsInGlobalAxes(const FrameFreedoms& freedoms, const std::vector<double>& values,
                               std::vector<std::array<double, 3>>& displacements);

}  // namespace planeframe
