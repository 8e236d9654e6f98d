// The balance of forces at the nodes of a solved frame: what the members'
// end forces, the springs and the nodal loads leave at each freedom. It
// gives the reactions at the supports and, at the unknown freedoms, the
// equilibrium residual of the solution.
#pragma once

#include <array>
#include <vector>

#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// Adds the forces f that a member's nodes exert on it (member axes) to its
// nodes' sums (per freedom 3 * node + k, in the supports' axes).
void AddEndForcesAtNodes(const MemberProperties& p, const EndVector& f, std::vector<double>& sums);

// The reactions per node in the support's axes, from the sums of the
// members' end forces, the nodal loads and the displacements (per freedom,
// support axes): at a fixed freedom the force that holds the members'
// end forces less the nodal load given there, at a spring -k times its
// displacement, 0 at a free freedom.
void FormReactions(const FrameModel& model, const std::vector<double>& sums,
                   const std::vector<double>& nodal, const std::vector<double>& displacements,
                   std::vector<std::array<double, 3>>& reactions);

// The force left unbalanced at one unknown freedom: the nodal load less the
// members' end forces less the spring's force.
inline double UnbalancedAt(const FrameModel& model, int freedom, const std::vector<double>& sums,
                           const std::vector<double>& nodal,
                           const std::vector<double>& displacements) {
  const FreedomSupport& s = model.nodes[freedom / 3].support[freedom % 3];
  const double spring = s.restraint == Restraint::Spring ? s.stiffness * displacements[freedom] : 0.0;
  return nodal[freedom] - sums[freedom] - spring;
}

// The equilibrium residual (frame_results.h): the largest over the unknown
// freedoms of |nodal load - members' end forces - spring force|, divided by
// largestLoad, the largest magnitude of the right-hand side of the solved
// equations; 0 when largestLoad is 0.
double EquilibriumResidual(const FrameModel& model, const FrameFreedoms& freedoms,
                           const std::vector<double>& sums, const std::vector<double>& nodal,
                           const std::vector<double>& displacements, double largestLoad);

}  // namespace planeframe
