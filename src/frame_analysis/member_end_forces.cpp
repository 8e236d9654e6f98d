#include "frame_analysis/member_end_forces.h"

#include "frame_analysis/member_stiffness.h"
#include "frame_analysis/node_balance.h"

namespace planeframe {

EndVector DeformationForces(const MemberProperties& p, const EndMatrix& k, const EndVector& d) {
  const std::array<double, 2> i = ToGlobalAxes(p.supportAxes[0], d[0], d[1]);
  const std::array<double, 2> j = ToGlobalAxes(p.supportAxes[1], d[3], d[4]);
  const double dx = j[0] - i[0], dy = j[1] - i[1];
  // End j relative to end i, in member axes: along (elongation) and across.
  const EndVector deformation = {0.0, 0.0, d[2], p.cos * dx + p.sin * dy,
                                 -p.sin * dx + p.cos * dy, d[5]};
  EndVector f;
  for (int a = 0; a < 6; ++a) {
    double sum = 0.0;
    for (int b = 0; b < 6; ++b) sum += k[a][b] * deformation[b];
    f[a] = sum;
  }
  return f;
}

void SumMemberForcesAtNodes(const std::vector<MemberProperties>& members,
                            const std::vector<double>& displacements,
                            const std::vector<EndVector>& fixedEnd, std::vector<double>& sums) {
  sums.assign(displacements.size(), 0.0);
  for (std::size_t m = 0; m < members.size(); ++m) {
    const MemberProperties& p = members[m];
    EndVector f = DeformationForces(p, MemberStiffness(p), EndValues(p, displacements));
    if (!fixedEnd.empty()) {
      for (int a = 0; a < 6; ++a) f[a] += fixedEnd[m][a];
    }
    AddEndForcesAtNodes(p, f, sums);
  }
}

}  // namespace planeframe
