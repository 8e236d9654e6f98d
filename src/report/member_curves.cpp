#include "report/member_curves.h"

#include <algorithm>
#include <cmath>

#include "model/member_geometry.h"
#include "model/member_table.h"

namespace planeframe {
namespace {

struct MemberAxes {
  double L;
  double c;  // dx / L
  double s;  // dy / L
};

MemberAxes AxesOf(const ModelStore& s, int m) {
  const MemberGeometry g = MeasureMember(s, m);
  return {g.length, g.dx / g.length, g.dy / g.length};
}

// Keeps the larger and the smaller of the values offered, in the order
// offered, so that of equal values the first position stays.
void Offer(Extreme& e, double value, double x) {
  if (value > e.max) {
    e.max = value;
    e.xMax = x;
  }
  if (value < e.min) {
    e.min = value;
    e.xMin = x;
  }
}

Extreme StartAt(double value) { return {value, 0.0, value, 0.0}; }

}  // namespace

// Between the ends the forces are interpolated from the table values, so
// that they equal them exactly at both ends: N and V linearly, M with the
// parabola of the transverse load p_t = w c added (M'' = p_t). With the end
// values in equilibrium this is N1 + p_a x, S1 + p_t x and
// M1 + S1 x + p_t x^2 / 2.
SectionForces SectionForcesAt(const ModelStore& s, int m, double x) {
  const MemberTableRow e = MemberTableRowOf(s, m);
  const MemberAxes a = AxesOf(s, m);
  if (x <= 0.0) return {e.N1, e.S1, e.M1};
  if (x >= a.L) return {e.N2, e.S2, e.M2};
  const double xi = x / a.L;
  const double pt = s.MemberUdl(m) * a.c;
  return {(1.0 - xi) * e.N1 + xi * e.N2, (1.0 - xi) * e.S1 + xi * e.S2,
          (1.0 - xi) * e.M1 + xi * e.M2 - pt * x * (a.L - x) / 2.0};
}

// The chord between the two displaced ends (exact at both), plus what lies
// off it in member axes: the cubic shape functions of the end rotations and
// of the transverse end displacements, less their chord, and the
// fixed-fixed deflections of the load's two parts, p_t x^2 (L - x)^2 / 24EI
// across the member and p_a x (L - x) / 2EA along it.
Deflection DeflectionAt(const ModelStore& s, int m, double x) {
  const MemberAxes a = AxesOf(s, m);
  const int i = s.MemberNodes(1, m);
  const int j = s.MemberNodes(2, m);
  const DofReals& d = s.Displacements;
  const double ui = d(3 * i - 2), vi = d(3 * i - 1), ri = d(3 * i);
  const double uj = d(3 * j - 2), vj = d(3 * j - 1), rj = d(3 * j);
  if (x <= 0.0) return {ui, vi};
  if (x >= a.L) return {uj, vj};

  const double xi = x / a.L;
  const double L = a.L;
  const double w = s.MemberUdl(m);
  const double pa = w * a.s;
  const double pt = w * a.c;
  // Transverse displacement of end j relative to end i, in member axes.
  const double drift = -a.s * (uj - ui) + a.c * (vj - vi);
  double across = -xi * (1.0 - xi) * (1.0 - 2.0 * xi) * drift +
                  L * xi * (1.0 - xi) * (1.0 - xi) * ri - L * xi * xi * (1.0 - xi) * rj;
  if (pt != 0.0) across += pt * x * x * (L - x) * (L - x) / (24.0 * s.MemberEI(m));
  const double along = pa != 0.0 ? pa * x * (L - x) / (2.0 * s.MemberEA(m)) : 0.0;

  return {(1.0 - xi) * ui + xi * uj + a.c * along - a.s * across,
          (1.0 - xi) * vi + xi * vj + a.s * along + a.c * across};
}

// N and V are linear: their extremes lie at the ends. M is a parabola: its
// vertex, where V = 0, is a third candidate when it lies inside the member
// and stands out from both end values by more than the rounding of the end
// forces (so that the free end of a cantilever under its own load, where
// V is zero only to rounding, stays the extreme at x = L).
MemberExtremes FindMemberExtremes(const ModelStore& s, int m) {
  const MemberTableRow e = MemberTableRowOf(s, m);
  const MemberAxes a = AxesOf(s, m);
  MemberExtremes r{StartAt(e.M1), StartAt(e.S1), StartAt(e.N1)};
  const double pt = s.MemberUdl(m) * a.c;
  if (pt != 0.0) {
    // Vertex of (1 - x/L) M1 + (x/L) M2 - p_t x (L - x) / 2.
    const double vertex = a.L / 2.0 - (e.M2 - e.M1) / (pt * a.L);
    if (vertex > 0.0 && vertex < a.L) {
      const double M = SectionForcesAt(s, m, vertex).M;
      const double rounding =
          1e-9 * (std::abs(e.M1) + std::abs(e.M2) + std::abs(pt) * a.L * a.L);
      if (M > std::max(e.M1, e.M2) + rounding || M < std::min(e.M1, e.M2) - rounding) {
        Offer(r.M, M, vertex);
      }
    }
  }
  Offer(r.M, e.M2, a.L);
  Offer(r.V, e.S2, a.L);
  Offer(r.N, e.N2, a.L);
  return r;
}

}  // namespace planeframe
