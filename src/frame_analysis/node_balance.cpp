/*
 * Adds member end forces into one sum per freedom, in the supports' axes, and reads those sums in
 * two ways. Both readings need the ends of every member added first. Held freedoms yield
 * reactions, and unknown freedoms yield the residual.
 */
#include "frame_analysis/node_balance.h"

#include <algorithm>
#include <cmath>

namespace planeframe {

void AddEndForcesAtNodes(const MemberProperties& p, const EndVector& f, std::vector<double>& sums) {
  const EndVector g = FromMemberAxes(p, f);
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) sums[3 * p.node[e] + k] += g[3 * e + k];
  }
}

void FormReactions(const FrameModel& model, const std::vector<double>& sums,
                   const std::vector<double>& nodal, const std::vector<double>& displacements,
                   std::vector<std::array<double, 3>>& reactions) {
  reactions.assign(model.nodes.size(), {0.0, 0.0, 0.0});
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    for (int k = 0; k < 3; ++k) {
      const FreedomSupport& s = model.nodes[n].support[k];
      const std::size_t freedom = 3 * n + k;
      if (s.restraint == Restraint::Fixed) {
        // The support supplies what the nodal load does not: with a sum of 12 and a nodal load of
        // -5, the reaction is 12 - (-5) = 17.
        reactions[n][k] = sums[freedom] - nodal[freedom];
      } else if (s.restraint == Restraint::Spring) {
        reactions[n][k] = -(s.stiffness * displacements[freedom]);
      }
    }
  }
}

double EquilibriumResidual(const FrameModel& model, const FrameFreedoms& freedoms,
                           const std::vector<double>& sums, const std::vector<double>& nodal,
                           const std::vector<double>& displacements, double largestLoad) {
  // Without a load there is no scale to divide by, and 0 / 0 would be NaN.
  if (largestLoad == 0.0) return 0.0;
  double largest = 0.0;
  for (const int freedom : freedoms.freedomOf) {
    largest = std::max(largest, std::abs(UnbalancedAt(model, freedom, sums, nodal, displacements)));
  }
  return largest / largestLoad;
}

}  // namespace planeframe
