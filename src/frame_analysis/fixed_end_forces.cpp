#include "frame_analysis/fixed_end_forces.h"

#include <cmath>

namespace planeframe {
namespace {

// A force at a from end i (b = L - a from end j): the axial one shared
// between the ends by their distances, the transverse one by the
// fixed-fixed beam's reactions Pb^2(L + 2a)/L^3 and end moments Pab^2/L^2.
void AddPointForce(double L, double a, double axial, double transverse, EndVector& f) {
  const double b = L - a;
  const double L2 = L * L;
  const double L3 = L2 * L;
  f[0] -= axial * b / L;
  f[3] -= axial * a / L;
  f[1] -= transverse * (b * b * (L + 2.0 * a)) / L3;
  f[4] -= transverse * (a * a * (L + 2.0 * b)) / L3;
  f[2] -= transverse * (a * b * b) / L2;
  f[5] += transverse * (a * a * b) / L2;
}

// A counterclockwise moment C at a: the derivative along the member of
// the point force's forms (a couple is two opposite forces a step apart).
void AddPointMoment(double L, double a, double C, EndVector& f) {
  const double b = L - a;
  const double L2 = L * L;
  const double shear = C * (6.0 * a * b) / (L2 * L);
  f[1] += shear;
  f[4] -= shear;
  f[2] += C * (b * (2.0 * a - b)) / L2;
  f[5] += C * (a * (2.0 * b - a)) / L2;
}

void AddLine(double L, const LineAction& w, EndVector& f) {
  // Three-point Gauss-Legendre on [from, to].
  static const double Abscissa = std::sqrt(0.6);
  const double half = 0.5 * (w.to - w.from);
  const double middle = 0.5 * (w.from + w.to);
  const double points[3] = {-Abscissa, 0.0, Abscissa};
  const double weights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  for (int g = 0; g < 3; ++g) {
    const double s = 0.5 * (1.0 + points[g]);  // 0 at from, 1 at to
    const double x = middle + half * points[g];
    const double axial = w.axialStart + (w.axialEnd - w.axialStart) * s;
    const double transverse = w.transverseStart + (w.transverseEnd - w.transverseStart) * s;
    const double weight = weights[g] * half;
    AddPointForce(L, x, axial * weight, transverse * weight, f);
  }
}

}  // namespace

EndVector RigidFixedEndForces(const MemberProperties& p, const MemberActions& actions) {
  EndVector f{};
  const double L = p.length;
  for (const PointAction& point : actions.points) {
    if (point.axial != 0.0 || point.transverse != 0.0) {
      AddPointForce(L, point.at, point.axial, point.transverse, f);
    }
    if (point.moment != 0.0) AddPointMoment(L, point.at, point.moment, f);
  }
  for (const LineAction& line : actions.lines) AddLine(L, line, f);
  // Held fast, the member keeps its length and straightness: the ends push
  // it by EA times the free strain and bend it back by EI times the free
  // curvature.
  if (actions.thermalStrain != 0.0) {
    const double push = p.EA * actions.thermalStrain;
    f[0] += push;
    f[3] -= push;
  }
  if (actions.thermalCurvature != 0.0) {
    const double moment = p.EI * actions.thermalCurvature;
    f[2] += moment;
    f[5] -= moment;
  }
  return f;
}

}  // namespace planeframe
