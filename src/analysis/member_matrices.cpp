/*
 * Builds one member's stiffness, rotation and fixed-end loads from its measured length and
 * projections. All three use the same order of end freedoms, so callers can combine them entry by
 * entry.
 */
#include "analysis/member_matrices.h"

#include "model/member_geometry.h"

namespace planeframe {
namespace {

void Clear(Matrix6& a) {
  for (double& entry : a.data) entry = 0.0;
}

}  // namespace

void FormLocalStiffness(const ModelStore& s, int m, Matrix6& LocalStiffness) {
  Matrix6& k = LocalStiffness;
  Clear(k);
  const double L = MeasureMember(s, m).length;
  const double EA = s.MemberEA(m);
  const double EI = s.MemberEI(m);

  // Each term is formed in this operation order; the printed results depend
  // on the rounding it gives.
  k(1, 1) = EA / L;
  k(1, 4) = -k(1, 1);
  k(2, 2) = (EI * 12.0) / (L * (L * L));
  k(2, 3) = (EI * 6.0) / (L * L);
  k(2, 5) = -k(2, 2);
  k(2, 6) = k(2, 3);
  // Twice the far-end term k(3, 6): EI = 6 and L = 2 give 12 here and 6 there.
  k(3, 3) = ((EI * 2.0) / L) * 2.0;
  k(3, 5) = -k(2, 3);
  k(3, 6) = (EI * 2.0) / L;
  k(4, 4) = k(1, 1);
  k(5, 5) = k(2, 2);
  k(5, 6) = k(3, 5);
  k(6, 6) = k(3, 3);

  // Mirroring must follow the last upper term; it makes the symmetry exact to the bit.
  for (int q = 2; q <= 6; ++q) {
    for (int r = 1; r <= q - 1; ++r) k(q, r) = k(r, q);
  }
}

void FormRotationMatrix(const ModelStore& s, int m, Matrix6& RotationMatrix) {
  Matrix6& t = RotationMatrix;
  const MemberGeometry g = MeasureMember(s, m);
  const double c = g.dx / g.length;
  const double sine = g.dy / g.length;
  Clear(t);
  t(1, 1) = c;
  t(1, 2) = sine;
  t(2, 1) = -sine;
  t(2, 2) = c;
  t(3, 3) = 1.0;
  for (int r = 1; r <= 3; ++r) {
    for (int k = 1; k <= 3; ++k) t(r + 3, k + 3) = t(r, k);
  }
}

void FormFixedEndLoads(const ModelStore& s, int m, Vector6& q) {
  const MemberGeometry g = MeasureMember(s, m);
  const double w = s.MemberUdl(m);
  const double L = g.length;
  const double sine = g.dy / L;
  const double c = g.dx / L;
  // The load counts per metre of member length, not of its projection. A level member with L = 6
  // and w = 2 gets q(2) = q(5) = 6, q(3) = 6 and q(6) = -6.
  q(1) = (L * (sine * w)) * 0.5;
  q(4) = q(1);
  q(2) = (L * (c * w)) * 0.5;
  q(5) = q(2);
  q(3) = ((L * L) * (c * w)) / 12.0;
  q(6) = -q(3);
}

}  // namespace planeframe
