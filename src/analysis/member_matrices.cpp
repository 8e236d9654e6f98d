#include "analysis/member_matrices.h"

#include <cmath>

namespace planeframe {
namespace {

struct MemberGeometry {
  double dx;
  double dy;
  double length;
};

MemberGeometry MeasureMember(int m, const NodeReals& NodeX, const NodeReals& NodeY,
                             const MemberNodeNumbers& MemberNodes) {
  const int i = MemberNodes(1, m);
  const int j = MemberNodes(2, m);
  const double dx = NodeX(j) - NodeX(i);
  const double dy = NodeY(j) - NodeY(i);
  return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

void Clear(Matrix6& a) {
  for (double& entry : a.data) entry = 0.0;
}

}  // namespace

void FormLocalStiffness(int m, const NodeReals& NodeX, const NodeReals& NodeY,
                        const MemberNodeNumbers& MemberNodes, const MemberReals& MemberEA,
                        const MemberReals& MemberEI, Matrix6& LocalStiffness) {
  Matrix6& k = LocalStiffness;
  Clear(k);
  const double L = MeasureMember(m, NodeX, NodeY, MemberNodes).length;
  const double EA = MemberEA(m);
  const double EI = MemberEI(m);

  // Each term is formed in this operation order; the printed results depend
  // on the rounding it gives.
  k(1, 1) = EA / L;
  k(1, 4) = -k(1, 1);
  k(2, 2) = (EI * 12.0) / (L * (L * L));
  k(2, 3) = (EI * 6.0) / (L * L);
  k(2, 5) = -k(2, 2);
  k(2, 6) = k(2, 3);
  k(3, 3) = ((EI * 2.0) / L) * 2.0;
  k(3, 5) = -k(2, 3);
  k(3, 6) = (EI * 2.0) / L;
  k(4, 4) = k(1, 1);
  k(5, 5) = k(2, 2);
  k(5, 6) = k(3, 5);
  k(6, 6) = k(3, 3);

  for (int q = 2; q <= 6; ++q) {
    for (int r = 1; r <= q - 1; ++r) k(q, r) = k(r, q);
  }
}

void FormRotationMatrix(int m, const NodeReals& NodeX, const NodeReals& NodeY,
                        Matrix6& RotationMatrix, const MemberNodeNumbers& MemberNodes) {
  Matrix6& t = RotationMatrix;
  const MemberGeometry g = MeasureMember(m, NodeX, NodeY, MemberNodes);
  const double c = g.dx / g.length;
  const double s = g.dy / g.length;
  Clear(t);
  t(1, 1) = c;
  t(1, 2) = s;
  t(2, 1) = -s;
  t(2, 2) = c;
  t(3, 3) = 1.0;
  for (int r = 1; r <= 3; ++r) {
    for (int k = 1; k <= 3; ++k) t(r + 3, k + 3) = t(r, k);
  }
}

void FormFixedEndLoads(int m, double w, const NodeReals& NodeX, const NodeReals& NodeY,
                       const MemberNodeNumbers& MemberNodes, Vector6& q) {
  const MemberGeometry g = MeasureMember(m, NodeX, NodeY, MemberNodes);
  const double L = g.length;
  const double s = g.dy / L;
  const double c = g.dx / L;
  q(1) = (L * (s * w)) * 0.5;
  q(4) = q(1);
  q(2) = (L * (c * w)) * 0.5;
  q(5) = q(2);
  q(3) = ((L * L) * (c * w)) / 12.0;
  q(6) = -q(3);
}

}  // namespace planeframe
