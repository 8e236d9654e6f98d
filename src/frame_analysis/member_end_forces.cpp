/*
 * Recovers each member's end forces from the solved displacements of its nodes, adds the fixed-end
 * forces, and hands the result on both as a table row and to the sums at the nodes. The
 * displacements must be solved beforehand, and results must hold an entry for every solved case.
 */
#include "frame_analysis/member_end_forces.h"

#include "frame_analysis/member_end_row.h"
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

void FormMemberEndForces(const std::vector<MemberProperties>& members,
                         std::vector<SolvedCase>& solved, std::vector<FrameResult>& results) {
  for (std::size_t c = 0; c < solved.size(); ++c) {
    solved[c].sums.assign(solved[c].displacements.size(), 0.0);
    results[c].memberEndForces.resize(members.size());
  }
  for (std::size_t m = 0; m < members.size(); ++m) {
    const MemberProperties& p = members[m];
    const EndMatrix k = MemberStiffness(p);
    for (std::size_t c = 0; c < solved.size(); ++c) {
      SolvedCase& s = solved[c];
      EndVector f = DeformationForces(p, k, EndValues(p, s.displacements));
      // An empty fixedEnd counts as zero forces on every member.
      if (!s.loads.fixedEnd.empty()) {
        for (int a = 0; a < 6; ++a) f[a] += s.loads.fixedEnd[m][a];
      }
      results[c].memberEndForces[m] = EndRowOf(f);
      AddEndForcesAtNodes(p, f, s.sums);
    }
  }
}

}  // namespace planeframe
