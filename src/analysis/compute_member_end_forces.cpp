#include "analysis/compute_member_end_forces.h"

#include "analysis/member_matrices.h"

namespace planeframe {

void ComputeMemberEndForces(const DofReals& Displacements, const std::int32_t& MemberCount,
                            const NodeReals& NodeX, const NodeReals& NodeY,
                            const MemberNodeNumbers& MemberNodes, const MemberReals& MemberEA,
                            const MemberReals& MemberEI, MemberForces& MemberEndForces,
                            const MemberReals& MemberUdl) {
  Matrix6 k;
  Matrix6 t;
  Vector6 u;  // global end displacements
  Vector6 v;  // member-axis end displacements
  Vector6 q;  // fixed-end loads
  for (int m = 1; m <= MemberCount; ++m) {
    const int i = MemberNodes(1, m);
    const int j = MemberNodes(2, m);
    FormLocalStiffness(m, NodeX, NodeY, MemberNodes, MemberEA, MemberEI, k);
    FormRotationMatrix(m, NodeX, NodeY, t, MemberNodes);
    u(1) = Displacements(3 * i - 2);
    u(2) = Displacements(3 * i - 1);
    u(3) = Displacements(3 * i);
    u(4) = Displacements(3 * j - 2);
    u(5) = Displacements(3 * j - 1);
    u(6) = Displacements(3 * j);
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
    FormFixedEndLoads(m, MemberUdl(m), NodeX, NodeY, MemberNodes, q);
    for (int p = 1; p <= 6; ++p) MemberEndForces(p, m) = MemberEndForces(p, m) - q(p);
  }
}

}  // namespace planeframe
