// The forces that a member's nodes exert on it, from its end displacements,
// formed from its deformation (how far its ends move apart, across it and
// turn) rather than from the end displacements themselves, so that a frame
// that moves far as a whole (a tall frame's sway, a long cantilever's tip)
// keeps its end forces to the digits of their own size.
#pragma once

#include <vector>

#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"
#include "frame_analysis/solved_case.h"

namespace planeframe {

// K times the end displacements d (in the axes of the ends' supports) of a
// member of stiffness k (member axes, MemberStiffness), in member axes:
// the member's translation taken out first (in global axes: exact for an
// end whose support has no angle), as it meets no stiffness.
EndVector DeformationForces(const MemberProperties& p, const EndMatrix& k, const EndVector& d);

// For every solved case c (its displacements and fixed-end forces): each
// member's end forces, DeformationForces plus the fixed-end forces, as the
// table's rows into results[c].memberEndForces (sized here), and their sums
// at the nodes into solved[c].sums (per freedom, support axes). Each
// member's stiffness is formed once for all the cases.
void FormMemberEndForces(const std::vector<MemberProperties>& members,
                         std::vector<SolvedCase>& solved, std::vector<FrameResult>& results);

// The end displacements of member p taken from a per-freedom array.
inline EndVector EndValues(const MemberProperties& p, const std::vector<double>& perFreedom) {
  EndVector d;
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) d[3 * e + k] = perFreedom[3 * p.node[e] + k];
  }
  return d;
}

}  // namespace planeframe
