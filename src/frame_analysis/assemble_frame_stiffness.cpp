/*
 * Gathers the frame's stiffness as (row, column, value) triplets over the unknown freedoms: member
 * blocks first, then support springs. Eigen sums the triplets that share a position, so neither
 * loop needs to know what the other put there.
 */
#include "frame_analysis/assemble_frame_stiffness.h"

#include <algorithm>

#include "frame_analysis/member_stiffness.h"

namespace planeframe {

FrameMatrix AssembleFrameStiffness(const FrameModel& model,
                                   const std::vector<MemberProperties>& members,
                                   const FrameFreedoms& freedoms) {
  const int order = static_cast<int>(freedoms.freedomOf.size());
  std::vector<Eigen::Triplet<double, int>> triplets;
  // A symmetric 6 x 6 block has 6 * 7 / 2 = 21 entries on and above its diagonal; order bounds the
  // springs.
  triplets.reserve(21 * members.size() + order);
  for (const MemberProperties& p : members) {
    const EndMatrix k = StiffnessInSupportAxes(p, MemberStiffness(p));
    int at[6];
    for (int e = 0; e < 2; ++e) {
      for (int q = 0; q < 3; ++q) at[3 * e + q] = freedoms.unknown[3 * p.node[e] + q];
    }
    for (int a = 0; a < 6; ++a) {
      if (at[a] < 0) continue;
      for (int b = a; b < 6; ++b) {
        if (at[b] < 0 || k[a][b] == 0.0) continue;
        // The numbering may place a member's second node first: unknowns 7 and 2 must go to (2, 7)
        // to stay in the upper triangle.
        triplets.emplace_back(std::min(at[a], at[b]), std::max(at[a], at[b]), k[a][b]);
      }
    }
  }
  for (int u = 0; u < order; ++u) {
    const int freedom = freedoms.freedomOf[u];
    const FreedomSupport& s = model.nodes[freedom / 3].support[freedom % 3];
    if (s.restraint == Restraint::Spring) triplets.emplace_back(u, u, s.stiffness);
  }
  FrameMatrix k(order, order);
  k.setFromTriplets(triplets.begin(), triplets.end());
  return k;
}

}  // namespace planeframe
