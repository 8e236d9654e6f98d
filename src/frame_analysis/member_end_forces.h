// The forces that a member's nodes exert on it, from its end displacements,
// formed from its deformation (how far its ends move apart, across it and
// turn) rather than from the end displacements themselves, so that a frame
// that moves far as a whole (a tall frame's sway, a long cantilever's tip)
// keeps its end forces to the digits of their own size.
#pragma once

#include <vector>

#include "frame_analysis/member_properties.h"

namespace planeframe {

// K times the end displacements d (in the axes of the ends' supports) of a
// member of stiffness k (member axes, MemberStiffness), in member axes:
// the member's translation taken out first (in global axes: exact for an
// end whose support has no angle), as it meets no stiffness.
EndVector DeformationForces(const MemberProperties& p, const EndMatrix& k, const EndVector& d);

// Per freedom 3 * node + k: the sum, in the supports' axes, of the forces
// that the nodes exert on every member (DeformationForces plus the
// member's fixed-end forces fixedEnd, when given), of the displacements
// (per freedom, support axes). Fills sums (resized, zeroed).
void SumMemberForcesAtNodes(const std::vector<MemberProperties>& members,
                            const std::vector<double>& displacements,
                            const std::vector<EndVector>& fixedEnd, std::vector<double>& sums);

// The end displacements of member p taken from a per-freedom array.
inline EndVector EndValues(const MemberProperties& p, const std::vector<double>& perFreedom) {
  EndVector d;
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) d[3 * e + k] = perFreedom[3 * p.node[e] + k];
  }
  return d;
}

}  // namespace planeframe
