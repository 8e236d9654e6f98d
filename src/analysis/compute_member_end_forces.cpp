/*
 * Recovers the end forces member by member: global end displacements are gathered, turned into
 * member axes, multiplied by the member stiffness and reduced by the fixed-end loads.
 */
#include "analysis/compute_member_end_forces.h"

#include "analysis/member_matrices.h"

namespace planeframe {

void ComputeMemberEndForces(const ModelStore& s, MemberForces& MemberEndForces) {
  Matrix6 k;
  Matrix6 t;
  Vector6 u;  // global end displacements
  Vector6 v;  // member-axis end displacements
  Vector6 q;  // fixed-end loads
  for (int m = 1; m <= s.MemberCount; ++m) {
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);
    FormLocalStiffness(s, m, k);
    FormRotationMatrix(s, m, t);
    // Node n owns freedoms 3n - 2, 3n - 1 and 3n, so node 4 reads entries 10, 11 and 12.
    u(1) = s.Displacements(3 * i - 2);
    u(2) = s.Displacements(3 * i - 1);
    u(3) = s.Displacements(3 * i);
    u(4) = s.Displacements(3 * j - 2);
    u(5) = s.Displacements(3 * j - 1);
    u(6) = s.Displacements(3 * j);
    for (int p = 1; p <= 6; ++p) {
      double sum = 0.0;
      for (int r = 1; r <= 6; ++r) sum += t(p, r) * u(r);
      v(p) = sum;
    }
    for (int p = 1; p <= 6; ++p) {
      double sum = 0.0;
      for (int r = 1; r <= 6; ++r) sum += k(p, r) * v(r);
      MemberEndForces(p, m) = sum;
    }
    FormFixedEndLoads(s, m, q);
    // An unloaded member has a zero q and keeps k v unchanged.
    for (int p = 1; p <= 6; ++p) MemberEndForces(p, m) = MemberEndForces(p, m) - q(p);
  }
}

}  // namespace planeframe
