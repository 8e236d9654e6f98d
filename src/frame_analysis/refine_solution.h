// The displacements of the solved load cases, refined: the forces that the
// solution leaves unbalanced at the nodes, formed from the members'
// deformations, solved for a correction with the same factors, step after
// step while that pays.
#pragma once

#include <Eigen/Core>
#include <vector>

#include "frame_analysis/factor_frame_stiffness.h"
#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/member_properties.h"
#include "frame_analysis/frame_results.h"
#include "frame_analysis/solved_case.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// A solution whose largest residual (frame_results.h) is at most this is
// left as it is: ordinary frames solve to 1e-15 to 1e-12 at once, and a
// step costs a solve and a pass over the members.
inline constexpr double RefinedResidual = 1e-10;
inline constexpr int MostRefinementSteps = 3;

// From x, the solution of k x = rhs (one column per case, over the
// unknowns), fills each solved case's displacements (per freedom, support
// axes: the solution, or a fixed freedom's prescribed value), and its
// member end forces and their sums (FormMemberEndForces). While the
// largest residual over the cases exceeds RefinedResidual, at most
// MostRefinementSteps times, adds to x the solution of the unbalanced
// forces: a step that does not lower the largest residual is taken back,
// and stepping ends when one does not halve it. (In a frame that moves far
// as a whole the residual cannot fall below some 1e-16 of the stiffness
// times the displacements, however refined.)
void RefineSolution(const FrameModel& model, const std::vector<MemberProperties>& members,
                    const FrameFreedoms& freedoms, const FrameSolver& solver,
                    Eigen::MatrixXd& x, std::vector<SolvedCase>& solved,
                    std::vector<FrameResult>& results);

}  // namespace planeframe
