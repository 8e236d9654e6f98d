// The member curves against closed forms of beam theory, and against the
// equilibrium and compatibility of seeded random frames.
#include "report/member_curves.h"

#include "model/member_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "frame_models.h"
#include "analysis/analyse_model.h"

namespace planeframe {
namespace {

using frames::AddMember;
using frames::AddMemberLoad;
using frames::AddNode;
using frames::SetNodalLoad;

constexpr double EA = 1000.0;
constexpr double EI = 100.0;

std::unique_ptr<ModelStore> Solved(void (*build)(ModelStore&)) {
  auto store = std::make_unique<ModelStore>();
  build(*store);
  frames::NumberAndAssemble(*store);
  EXPECT_EQ(AnalyseModel(*store, frames::Workspace(), {}).failedPosition, 0);
  return store;
}

// Simple beam of span 4 (pin at x = 0, roller at x = 4), w = -1.
void SimpleBeam(ModelStore& s) {
  AddNode(s, 0.0, 0.0, 1, 1, 0);
  AddNode(s, 4.0, 0.0, 0, 1, 0);
  AddMemberLoad(s, AddMember(s, 1, 2, EA, EI), -1.0);
}

// The same beam with its member entered from the right-hand node: the
// member's right-hand side is now the top, so the sagging moment is negative.
void SimpleBeamFromTheRight(ModelStore& s) {
  AddNode(s, 4.0, 0.0, 0, 1, 0);
  AddNode(s, 0.0, 0.0, 1, 1, 0);
  AddMemberLoad(s, AddMember(s, 1, 2, EA, EI), -1.0);
}

// One member of span 4 fixed at both ends, w = -1.
void FixedFixedBeam(ModelStore& s) {
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 4.0, 0.0, 1, 1, 1);
  AddMemberLoad(s, AddMember(s, 1, 2, EA, EI), -1.0);
}

// Span 8, pinned at x = 0 and fixed at x = 8, w = -1.
void ProppedCantilever(ModelStore& s) {
  AddNode(s, 0.0, 0.0, 1, 1, 0);
  AddNode(s, 8.0, 0.0, 1, 1, 1);
  AddMemberLoad(s, AddMember(s, 1, 2, EA, EI), -1.0);
}

// Cantilever of length 2 fixed at x = 0, tip load P = -1 along y.
void CantileverWithTipLoad(ModelStore& s) {
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 2.0, 0.0, 0, 0, 0);
  AddMember(s, 1, 2, EA, EI);
  SetNodalLoad(s, 2, 2, -1.0);
}

// A member from (0, 0) to (3, 4), fixed at both ends, w = -1 along global y:
// L = 5, c = 0.6, s = 0.8, so p_t = -0.6 across it and p_a = -0.8 along it.
void InclinedFixedFixed(ModelStore& s) {
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 3.0, 4.0, 1, 1, 1);
  AddMemberLoad(s, AddMember(s, 1, 2, EA, EI), -1.0);
}

enum class Quantity { M, V, N, U, Vy, MaxM, XMaxM, MinM, XMinM };

struct CurveCase {
  const char* name;
  void (*build)(ModelStore&);
  double x;
  Quantity quantity;
  double expected;
};

double Evaluate(const ModelStore& s, double x, Quantity q) {
  const MemberExtremes e = FindMemberExtremes(s, 1);
  switch (q) {
    case Quantity::M: return SectionForcesAt(s, 1, x).M;
    case Quantity::V: return SectionForcesAt(s, 1, x).V;
    case Quantity::N: return SectionForcesAt(s, 1, x).N;
    case Quantity::U: return DeflectionAt(s, 1, x).u;
    case Quantity::Vy: return DeflectionAt(s, 1, x).v;
    case Quantity::MaxM: return e.M.max;
    case Quantity::XMaxM: return e.M.xMax;
    case Quantity::MinM: return e.M.min;
    case Quantity::XMinM: return e.M.xMin;
  }
  return NAN;
}

// Midspan deflection of the inclined member: p L^4 / 384 EI across it and
// p L^2 / 8 EA along it, turned into global axes.
constexpr double InclinedAcross = -0.6 * 625.0 / (384.0 * EI);
constexpr double InclinedAlong = -0.8 * 25.0 / (8.0 * EA);

const CurveCase CurveCases[] = {
    // wL^2/8 at midspan, where V = 0; 5wL^4/384EI.
    {"simple beam", SimpleBeam, 2.0, Quantity::M, 2.0},
    {"simple beam", SimpleBeam, 2.0, Quantity::V, 0.0},
    {"simple beam", SimpleBeam, 1.0, Quantity::M, 1.5},
    {"simple beam", SimpleBeam, 2.0, Quantity::Vy, -5.0 * 256.0 / (384.0 * EI)},
    {"simple beam", SimpleBeam, 0.0, Quantity::MaxM, 2.0},
    {"simple beam", SimpleBeam, 0.0, Quantity::XMaxM, 2.0},
    {"simple beam", SimpleBeam, 0.0, Quantity::XMinM, 0.0},
    // Entered from the right: the same deflection, the moment of the other sign.
    {"from the right", SimpleBeamFromTheRight, 2.0, Quantity::M, -2.0},
    {"from the right", SimpleBeamFromTheRight, 2.0, Quantity::Vy, -5.0 * 256.0 / (384.0 * EI)},
    {"from the right", SimpleBeamFromTheRight, 1.0, Quantity::Vy, -(1.0 * (64.0 - 8.0 + 1.0)) / (24.0 * EI)},
    {"from the right", SimpleBeamFromTheRight, 0.0, Quantity::MinM, -2.0},
    {"from the right", SimpleBeamFromTheRight, 0.0, Quantity::XMinM, 2.0},
    // wL^2/24 at midspan, wL^2/12 at the ends; wL^4/384EI.
    {"fixed-fixed", FixedFixedBeam, 2.0, Quantity::M, 16.0 / 24.0},
    {"fixed-fixed", FixedFixedBeam, 0.0, Quantity::M, -16.0 / 12.0},
    {"fixed-fixed", FixedFixedBeam, 4.0, Quantity::M, -16.0 / 12.0},
    {"fixed-fixed", FixedFixedBeam, 2.0, Quantity::Vy, -256.0 / (384.0 * EI)},
    {"fixed-fixed", FixedFixedBeam, 0.0, Quantity::MaxM, 16.0 / 24.0},
    {"fixed-fixed", FixedFixedBeam, 0.0, Quantity::XMaxM, 2.0},
    {"fixed-fixed", FixedFixedBeam, 0.0, Quantity::XMinM, 0.0},
    // 9wL^2/128 at 3L/8 from the pinned end, wL^2/8 at the fixed end.
    {"propped cantilever", ProppedCantilever, 3.0, Quantity::M, 9.0 * 64.0 / 128.0},
    {"propped cantilever", ProppedCantilever, 0.0, Quantity::MaxM, 9.0 * 64.0 / 128.0},
    {"propped cantilever", ProppedCantilever, 0.0, Quantity::XMaxM, 3.0},
    {"propped cantilever", ProppedCantilever, 0.0, Quantity::MinM, -8.0},
    {"propped cantilever", ProppedCantilever, 0.0, Quantity::XMinM, 8.0},
    // M = P (L - x), hogging; v = P x^2 (3L - x) / 6EI, PL^3/3EI at the tip.
    {"cantilever", CantileverWithTipLoad, 0.0, Quantity::M, -2.0},
    {"cantilever", CantileverWithTipLoad, 0.5, Quantity::M, -1.5},
    {"cantilever", CantileverWithTipLoad, 1.5, Quantity::V, 1.0},
    {"cantilever", CantileverWithTipLoad, 1.0, Quantity::Vy, -5.0 / (6.0 * EI)},
    {"cantilever", CantileverWithTipLoad, 1.5, Quantity::Vy, -2.25 * 4.5 / (6.0 * EI)},
    {"cantilever", CantileverWithTipLoad, 2.0, Quantity::Vy, -8.0 / (3.0 * EI)},
    {"cantilever", CantileverWithTipLoad, 0.0, Quantity::XMinM, 0.0},
    {"cantilever", CantileverWithTipLoad, 0.0, Quantity::XMaxM, 2.0},
    // Across: p_t L^2 / 24 at midspan, p_t L^2 / 12 at the ends. Along: the
    // lower half in compression, the upper half in tension.
    {"inclined", InclinedFixedFixed, 2.5, Quantity::M, 0.6 * 25.0 / 24.0},
    {"inclined", InclinedFixedFixed, 0.0, Quantity::M, -0.6 * 25.0 / 12.0},
    {"inclined", InclinedFixedFixed, 0.0, Quantity::N, 2.0},
    {"inclined", InclinedFixedFixed, 5.0, Quantity::N, -2.0},
    {"inclined", InclinedFixedFixed, 2.5, Quantity::N, 0.0},
    {"inclined", InclinedFixedFixed, 0.0, Quantity::V, 1.5},
    {"inclined", InclinedFixedFixed, 2.5, Quantity::U, 0.6 * InclinedAlong - 0.8 * InclinedAcross},
    {"inclined", InclinedFixedFixed, 2.5, Quantity::Vy, 0.8 * InclinedAlong + 0.6 * InclinedAcross},
    {"inclined", InclinedFixedFixed, 0.0, Quantity::XMaxM, 2.5},
};

TEST(MemberCurves, MatchClosedForms) {
  for (const CurveCase& c : CurveCases) {
    const auto s = Solved(c.build);
    EXPECT_NEAR(Evaluate(*s, c.x, c.quantity), c.expected, 1e-9 * (1.0 + std::abs(c.expected)))
        << c.name << " at x = " << c.x << ", quantity " << static_cast<int>(c.quantity);
  }
}

// At both ends every curve is the member's row of the results tables, to the
// last bit: N1 S1 M1 and N2 S2 M2 as output.dat prints them, and the
// displacements of the end nodes.
void ExpectEndsEqualTables(const ModelStore& s, int m) {
  const MemberForces& f = s.MemberEndForces;
  const double L = MeasureMember(s, m).length;
  const SectionForces start = SectionForcesAt(s, m, 0.0);
  const SectionForces end = SectionForcesAt(s, m, L);
  EXPECT_EQ(start.N, f(1, m));
  EXPECT_EQ(start.V, f(2, m));
  EXPECT_EQ(start.M, -f(3, m));
  EXPECT_EQ(end.N, -f(4, m));
  EXPECT_EQ(end.V, -f(5, m));
  EXPECT_EQ(end.M, f(6, m));
  const int ends[2] = {s.MemberNodes(1, m), s.MemberNodes(2, m)};
  const double at[2] = {0.0, L};
  for (int e = 0; e < 2; ++e) {
    const Deflection d = DeflectionAt(s, m, at[e]);
    EXPECT_EQ(d.u, s.Displacements(3 * ends[e] - 2)) << "member " << m << " end " << e + 1;
    EXPECT_EQ(d.v, s.Displacements(3 * ends[e] - 1)) << "member " << m << " end " << e + 1;
  }
}

TEST(MemberCurves, EndsEqualTheResultTables) {
  for (auto build : {SimpleBeam, SimpleBeamFromTheRight, FixedFixedBeam, ProppedCantilever,
                     CantileverWithTipLoad, InclinedFixedFixed}) {
    const auto s = Solved(build);
    ExpectEndsEqualTables(*s, 1);
  }
}

TEST(MemberCurves, MemberLengthIsTheChord) {
  const auto s = Solved(InclinedFixedFixed);
  EXPECT_EQ(MeasureMember(*s, 1).length, 5.0);
}

// A frame of n nodes at random points: each node after the first is joined
// rigidly to an earlier one (a tree cantilevered from node 1, which is
// fixed), some pairs get a second member, some nodes a support; random
// sections, nodal loads and member loads.
void BuildRandomFrame(ModelStore& s, std::mt19937& random) {
  std::uniform_real_distribution<double> coordinate(0.0, 10.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> load(-5.0, 5.0);
  const int nodes = std::uniform_int_distribution<int>(2, 12)(random);
  AddNode(s, coordinate(random), coordinate(random), 1, 1, 1);
  while (s.NodeCount < nodes) {
    const double x = coordinate(random);
    const double y = coordinate(random);
    const int to = std::uniform_int_distribution<int>(1, s.NodeCount)(random);
    if (std::hypot(x - s.NodeX(to), y - s.NodeY(to)) < 1.0) continue;
    const int n = AddNode(s, x, y, unit(random) < 0.2, unit(random) < 0.2, unit(random) < 0.1);
    AddMember(s, to, n, 1e3 + 1e5 * unit(random), 10.0 + 1e3 * unit(random));
  }
  for (int extra = nodes / 3; extra > 0; --extra) {
    const int i = std::uniform_int_distribution<int>(1, nodes)(random);
    const int j = std::uniform_int_distribution<int>(1, nodes)(random);
    if (std::hypot(s.NodeX(i) - s.NodeX(j), s.NodeY(i) - s.NodeY(j)) < 1.0) continue;
    AddMember(s, i, j, 1e3 + 1e5 * unit(random), 10.0 + 1e3 * unit(random));
  }
  for (int n = 1; n <= nodes; ++n) {
    for (int k = 1; k <= 3; ++k) {
      if (unit(random) < 0.3) SetNodalLoad(s, n, k, load(random));
    }
  }
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (unit(random) < 0.6) AddMemberLoad(s, m, load(random));
  }
}

// Over seeded random frames, for every member: dM/dx = V, dV/dx = p_t and
// dN/dx = p_a (central differences, exact for these polynomials up to
// rounding); the drawn deflection meets both end nodes, leaves them at the
// nodes' rotations, and bends as EI w'' = M.
TEST(MemberCurves, FollowEquilibriumAndCompatibilityOnRandomFrames) {
  std::mt19937 random(20261214);
  for (int frame = 0; frame < 200; ++frame) {
    auto store = std::make_unique<ModelStore>();
    ModelStore& s = *store;
    BuildRandomFrame(s, random);
    frames::NumberAndAssemble(s);
    ASSERT_EQ(AnalyseModel(s, frames::Workspace(), {}).failedPosition, 0) << "frame " << frame;

    for (int m = 1; m <= s.MemberCount; ++m) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " member " << m);
      ExpectEndsEqualTables(s, m);
      const int i = s.MemberNodes(1, m);
      const int j = s.MemberNodes(2, m);
      const double L = MeasureMember(s, m).length;
      const double c = (s.NodeX(j) - s.NodeX(i)) / L;
      const double sn = (s.NodeY(j) - s.NodeY(i)) / L;
      const double pt = s.MemberUdl(m) * c;
      const double pa = s.MemberUdl(m) * sn;
      const MemberExtremes e = FindMemberExtremes(s, m);
      const double forceScale =
          std::max({std::abs(e.M.max), std::abs(e.M.min)}) / L +
          std::max({std::abs(e.V.max), std::abs(e.V.min), std::abs(e.N.max), std::abs(e.N.min)}) +
          std::abs(s.MemberUdl(m)) * L;

      const double h = 1e-3 * L;
      for (double xi : {0.1, 0.37, 0.5, 0.8}) {
        const double x = xi * L;
        const SectionForces before = SectionForcesAt(s, m, x - h);
        const SectionForces here = SectionForcesAt(s, m, x);
        const SectionForces after = SectionForcesAt(s, m, x + h);
        EXPECT_NEAR((after.M - before.M) / (2 * h), here.V, 1e-7 * forceScale) << "xi " << xi;
        EXPECT_NEAR((after.V - before.V) / (2 * h), pt, 1e-7 * forceScale / L) << "xi " << xi;
        EXPECT_NEAR((after.N - before.N) / (2 * h), pa, 1e-7 * forceScale / L) << "xi " << xi;
      }
      // The extremes bound the curve (an interior vertex counts once it
      // stands out from the ends by more than their rounding) and are
      // reached where they are said to be.
      for (double xi = 0.0; xi <= 1.0; xi += 1.0 / 64) {
        const double M = SectionForcesAt(s, m, xi * L).M;
        EXPECT_LE(M, e.M.max + 1e-8 * forceScale * L);
        EXPECT_GE(M, e.M.min - 1e-8 * forceScale * L);
      }
      EXPECT_NEAR(SectionForcesAt(s, m, e.M.xMax).M, e.M.max, 1e-12 * forceScale * L);
      EXPECT_NEAR(SectionForcesAt(s, m, e.M.xMin).M, e.M.min, 1e-12 * forceScale * L);

      // Transverse displacement in member axes, from the drawn curve.
      auto across = [&](double x) {
        const Deflection d = DeflectionAt(s, m, x);
        return -sn * d.u + c * d.v;
      };
      double displacementScale = 0.0;
      for (int g = 1; g <= 3 * s.NodeCount; ++g) {
        displacementScale = std::max(displacementScale, std::abs(s.Displacements(g)));
      }
      const double slopeScale = displacementScale / L + 1e-12;
      const double k = 1e-4 * L;
      const double startSlope = (-3 * across(0) + 4 * across(k) - across(2 * k)) / (2 * k);
      const double endSlope = (3 * across(L) - 4 * across(L - k) + across(L - 2 * k)) / (2 * k);
      // The one-sided differences are off by about k^2 times the third
      // derivative, V / EI.
      const double slopeTolerance = 1e-6 * slopeScale + k * k * forceScale / s.MemberEI(m);
      EXPECT_NEAR(startSlope, s.Displacements(3 * i), slopeTolerance);
      EXPECT_NEAR(endSlope, s.Displacements(3 * j), slopeTolerance);
      for (double xi : {0.25, 0.5, 0.7}) {
        const double x = xi * L;
        const double curvature = (across(x + h) - 2 * across(x) + across(x - h)) / (h * h);
        EXPECT_NEAR(s.MemberEI(m) * curvature, SectionForcesAt(s, m, x).M,
                    1e-4 * forceScale * L + 1e-4 * s.MemberEI(m) * slopeScale / L)
            << "xi " << xi;
      }
    }
  }
}

}  // namespace
}  // namespace planeframe
