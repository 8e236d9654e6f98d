#include "frame_analysis/member_stiffness.h"

namespace planeframe {
namespace {

constexpr int Rotation[2] = {2, 5};
constexpr int Bending[4] = {1, 2, 4, 5};

// Condenses freedom r out of k (and f, when given): what the other
// freedoms feel when r takes whatever value leaves its force zero.
void Condense(EndMatrix& k, EndVector* f, int r) {
  const double krr = k[r][r];
  for (int p = 0; p < 6; ++p) {
    if (p == r || k[p][r] == 0.0) continue;
    const double ratio = k[p][r] / krr;
    for (int q = 0; q < 6; ++q) {
      if (q != r) k[p][q] -= ratio * k[r][q];
    }
    if (f) (*f)[p] -= ratio * (*f)[r];
  }
  for (int q = 0; q < 6; ++q) {
    k[r][q] = 0.0;
    k[q][r] = 0.0;
  }
  if (f) (*f)[r] = 0.0;
}

// Symmetric to the last bit: the upper triangle mirrored.
void Symmetrise(EndMatrix& k) {
  for (int p = 0; p < 6; ++p) {
    for (int q = 0; q < p; ++q) k[p][q] = k[q][p];
  }
}

}  // namespace

EndMatrix RigidMemberStiffness(const MemberProperties& p) {
  EndMatrix k{};
  const double L = p.length;
  const double axial = p.EA / L;
  const double shear = (p.EI * 12.0) / (L * (L * L));
  const double coupling = (p.EI * 6.0) / (L * L);
  const double near = (p.EI * 4.0) / L;
  const double far = (p.EI * 2.0) / L;
  k[0][0] = axial;
  k[0][3] = -axial;
  k[3][3] = axial;
  k[1][1] = shear;
  k[1][2] = coupling;
  k[1][4] = -shear;
  k[1][5] = coupling;
  k[2][2] = near;
  k[2][4] = -coupling;
  k[2][5] = far;
  k[4][4] = shear;
  k[4][5] = -coupling;
  k[5][5] = near;
  Symmetrise(k);
  return k;
}

EndMatrix MemberStiffness(const MemberProperties& p) {
  EndMatrix k = RigidMemberStiffness(p);
  if (!p.hinge[0] && !p.hinge[1]) return k;
  if (p.hinge[0] && p.hinge[1]) {
    for (int a : Bending) {
      for (int b : Bending) k[a][b] = 0.0;
    }
    return k;
  }
  for (int e = 0; e < 2; ++e) {
    if (p.hinge[e]) Condense(k, nullptr, Rotation[e]);
  }
  Symmetrise(k);
  return k;
}

EndVector ReleaseFixedEndForces(const MemberProperties& p, const EndVector& rigid) {
  EndVector f = rigid;
  if (p.hinge[0] && p.hinge[1]) {
    // A simply supported member: the end moments taken by a couple of
    // transverse end forces.
    const double couple = (rigid[2] + rigid[5]) / p.length;
    f[1] = rigid[1] - couple;
    f[4] = rigid[4] + couple;
    f[2] = 0.0;
    f[5] = 0.0;
    return f;
  }
  EndMatrix k = RigidMemberStiffness(p);
  for (int e = 0; e < 2; ++e) {
    if (p.hinge[e]) Condense(k, &f, Rotation[e]);
  }
  return f;
}

EndMatrix StiffnessInSupportAxes(const MemberProperties& p, const EndMatrix& k) {
  // Each end's 3 x 3 turn R = [[c, s, 0], [-s, c, 0], [0, 0, 1]]; the result
  // is T' k T, formed block by block.
  EndMatrix kt{};  // k T
  for (int row = 0; row < 6; ++row) {
    for (int e = 0; e < 2; ++e) {
      const double c = p.endAxes[e].cos, s = p.endAxes[e].sin;
      const int b = 3 * e;
      kt[row][b] = k[row][b] * c - k[row][b + 1] * s;
      kt[row][b + 1] = k[row][b] * s + k[row][b + 1] * c;
      kt[row][b + 2] = k[row][b + 2];
    }
  }
  EndMatrix g{};
  for (int e = 0; e < 2; ++e) {
    const double c = p.endAxes[e].cos, s = p.endAxes[e].sin;
    const int b = 3 * e;
    for (int col = 0; col < 6; ++col) {
      g[b][col] = c * kt[b][col] - s * kt[b + 1][col];
      g[b + 1][col] = s * kt[b][col] + c * kt[b + 1][col];
      g[b + 2][col] = kt[b + 2][col];
    }
  }
  Symmetrise(g);
  return g;
}

}  // namespace planeframe
