// The analysis of frame models against closed forms of beam theory, one
// feature at a time, and every solution checked for what must hold of any:
// the nodes in balance, and each member's diagram meeting its end forces and
// its nodes' displacements.
#include "frame_analysis/analyse_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "frame_checks.h"
#include "frame_generator.h"
#include "frame_model/frame_geometry.h"

namespace planeframe {
namespace {

using frames::AddCase;
using frames::AddMaterial;
using frames::AddMember;
using frames::AddNode;
using frames::AddSection;
using frames::Distributed;
using frames::Fixed;
using frames::Free;
using frames::PointForce;
using frames::PointMoment;
using frames::Spring;

constexpr double E = 2.0e8;
constexpr double A = 0.01;
constexpr double I = 1.0e-4;
constexpr double EA = A * E;  // 2e6
constexpr double EI = I * E;  // 2e4
constexpr double Alpha = 1.2e-5;
constexpr double Depth = 0.4;
constexpr double UnitWeight = 77.0;
constexpr double Pi = 3.14159265358979323846;

// A model with one section and one material of the constants above.
FrameModel Model() {
  FrameModel model;
  model.units = {FrameForceUnit::Kilonewton, FrameLengthUnit::Metre};
  AddSection(model, "S", A, I, Depth);
  AddMaterial(model, "M", E, Alpha, UnitWeight);
  return model;
}

void ExpectClose(double actual, double expected, double scale, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-9 * scale) << what;
}

FrameResults Solve(const FrameModel& model) {
  FrameResults results = AnalyseFrame(model);
  ExpectConsistent(model, results);
  return results;
}

// A point load between the nodes of a propped cantilever (fixed at end i,
// held across the member at end j), span L, load P down across the member
// at a (b = L - a): the prop carries R = P a^2 (3L - a) / 2L^3, the fixed end
// M = -P a b (L + b) / 2L^2, the load's section M = R b and deflects
// P a^3 b^2 (3L + b) / 12 EI L^3. The member lies at an angle, the prop a
// roller across it or a hinge at the member's end, the load given in global
// or member axes.
struct ProppedCantilever {
  const char* name;
  double angle;  // of the member, degrees
  bool hinge;    // end j hinged to a fully fixed node instead of a roller
  LoadDirection direction;
};

class PointLoadBetweenNodes : public testing::TestWithParam<ProppedCantilever> {};

TEST_P(PointLoadBetweenNodes, HoldsTheProppedCantileversClosedForm) {
  const ProppedCantilever& row = GetParam();
  constexpr double L = 5.0, a = 2.0, b = L - a, P = 10.0;
  const Direction axis = DirectionOfDegrees(row.angle);
  FrameModel model = Model();
  AddNode(model, 1.0, 2.0, Fixed(), Fixed(), Fixed());
  if (row.hinge) {
    AddNode(model, 1.0 + L * axis.cos, 2.0 + L * axis.sin, Fixed(), Fixed(), Fixed());
  } else {
    AddNode(model, 1.0 + L * axis.cos, 2.0 + L * axis.sin, Free(), Fixed(), Free(), row.angle);
  }
  AddMember(model, 1, 2, 0, 0, EndRelease::Rigid, row.hinge ? EndRelease::Hinge : EndRelease::Rigid);
  // -P across the member: in global axes along (sin, -cos).
  LoadCase& load = AddCase(model, "P");
  if (row.direction == LoadDirection::LocalY) {
    load.memberLoads.push_back(PointForce(1, a, LoadDirection::LocalY, -P));
  } else {
    load.memberLoads.push_back(PointForce(1, a, LoadDirection::GlobalX, P * axis.sin));
    load.memberLoads.push_back(PointForce(1, a, LoadDirection::GlobalY, -P * axis.cos));
  }
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];

  const double R = P * a * a * (3.0 * L - a) / (2.0 * L * L * L);
  const double fixedEnd = -P * a * b * (L + b) / (2.0 * L * L);
  const MemberEndRow& ends = r.memberEndForces[0];
  ExpectClose(ends.M1, fixedEnd, P * L, "M1");
  ExpectClose(ends.M2, 0.0, P * L, "M2");
  ExpectClose(ends.S1, P - R, P, "S1");
  ExpectClose(ends.S2, -R, P, "S2");
  ExpectClose(ends.N1, 0.0, P, "N1");
  if (!row.hinge) {
    ExpectClose(r.reactions[1][0], 0.0, P, "prop along");
    ExpectClose(r.reactions[1][1], R, P, "prop across");
  }

  const MemberDiagram& d = r.memberDiagrams[0];
  ASSERT_EQ(d.pieces.size(), 2u);
  ExpectClose(d.pieces[0].x1, a, L, "breakpoint");
  ExpectClose(SectionValuesAt(d, a).M, R * b, P * L, "M under the load");
  ExpectClose(SectionValuesAt(d, a).V, -R, P, "V after the load");
  ExpectClose(SectionValuesAt(d, 1.0).V, P - R, P, "V before the load");
  ExpectClose(SectionValuesAt(d, 4.0).M, R * 1.0, P * L, "M between load and prop");
  const double deflection = P * a * a * a * b * b * (3.0 * L + b) / (12.0 * EI * L * L * L);
  const MemberPiece& second = d.pieces[1];
  ExpectClose(second.v[0], -deflection, deflection, "deflection under the load");

  const MemberExtremeValues& e = r.memberExtremes[0];
  ExpectClose(e.M.max, R * b, P * L, "largest M");
  ExpectClose(e.M.xMax, a, L, "where");
  ExpectClose(e.M.min, fixedEnd, P * L, "smallest M");
  EXPECT_EQ(e.M.xMin, 0.0);
  ExpectClose(e.V.max, P - R, P, "largest V");
  ExpectClose(e.V.min, -R, P, "smallest V");
}

INSTANTIATE_TEST_SUITE_P(
    FrameAnalysis, PointLoadBetweenNodes,
    testing::Values(ProppedCantilever{"Horizontal", 0.0, false, LoadDirection::GlobalY},
                    ProppedCantilever{"InclinedOnARoller", 30.0, false, LoadDirection::GlobalY},
                    ProppedCantilever{"InclinedMemberAxes", -120.0, false, LoadDirection::LocalY},
                    ProppedCantilever{"HingedEnd", 0.0, true, LoadDirection::GlobalY},
                    ProppedCantilever{"HingedEndInclined", 75.0, true, LoadDirection::LocalY}),
    [](const testing::TestParamInfo<ProppedCantilever>& info) { return info.param.name; });

// A beam of span 6 fixed at both ends, in two members meeting at x = 4,
// under loads on the first member or across both: the end moments of the
// fixed beam's closed forms (table signs: hogging negative).
struct FixedBeamLoad {
  const char* name;
  std::vector<MemberLoad> loads;
  double M1;  // at x = 0
  double M2;  // at x = 6
};

// The fixed beam's end moments of a uniform load q down on [a, b].
FixedBeamLoad PartialUniform() {
  constexpr double L = 6.0, q = 5.0, a = 1.0, b = 3.0;
  auto left = [](double x) { return L * L * x * x / 2.0 - 2.0 * L * x * x * x / 3.0 + x * x * x * x / 4.0; };
  auto right = [](double x) { return L * x * x * x / 3.0 - x * x * x * x / 4.0; };
  return {"PartialUniform",
          {Distributed(1, LoadDirection::GlobalY, a, b, -q, -q)},
          -q * (left(b) - left(a)) / (L * L),
          -q * (right(b) - right(a)) / (L * L)};
}

// From q1 at x = 0 to q2 at x = L down: L^2 (3 q1 + 2 q2) / 60 and L^2 (2 q1 + 3 q2) / 60.
FixedBeamLoad Trapezoidal() {
  constexpr double L = 6.0, q1 = 2.0, q2 = 8.0;
  const double q4 = q1 + (q2 - q1) * 4.0 / 6.0;
  return {"Trapezoidal",
          {Distributed(1, LoadDirection::LocalY, 0.0, 4.0, -q1, -q4),
           Distributed(2, LoadDirection::LocalY, 0.0, 2.0, -q4, -q2)},
          -L * L * (3.0 * q1 + 2.0 * q2) / 60.0,
          -L * L * (2.0 * q1 + 3.0 * q2) / 60.0};
}

// A counterclockwise moment C at mid-span: C/4 at each end, hogging at the left.
FixedBeamLoad MomentAtMidSpan() {
  constexpr double C = 12.0;
  return {"MomentAtMidSpan", {PointMoment(1, 3.0, C)}, -C / 4.0, C / 4.0};
}

class FixedBeam : public testing::TestWithParam<FixedBeamLoad> {};

TEST_P(FixedBeam, HasTheClosedFormsEndMoments) {
  const FixedBeamLoad& row = GetParam();
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 4.0, 0.0);
  AddNode(model, 6.0, 0.0, Fixed(), Fixed(), Fixed());
  AddMember(model, 1, 2);
  AddMember(model, 2, 3);
  AddCase(model, "load").memberLoads = row.loads;
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  ExpectClose(r.memberEndForces[0].M1, row.M1, 10.0, "M at x = 0");
  ExpectClose(r.memberEndForces[1].M2, row.M2, 10.0, "M at x = 6");
  // The support moments are the end moments turned into forces on the nodes.
  ExpectClose(r.reactions[0][2], -row.M1, 10.0, "reaction moment at x = 0");
  ExpectClose(r.reactions[2][2], row.M2, 10.0, "reaction moment at x = 6");
}

INSTANTIATE_TEST_SUITE_P(FrameAnalysis, FixedBeam,
                         testing::Values(PartialUniform(), Trapezoidal(), MomentAtMidSpan()),
                         [](const testing::TestParamInfo<FixedBeamLoad>& info) {
                           return info.param.name;
                         });

// Distributed loads in every direction on members that are not horizontal:
// a rafter rising 3 in 4 pinned at its foot and on a roller (vertical
// reaction) at its head, under q per horizontal length projected, carries
// q l^2 / 8 at mid-span (l = 4); a vertical cantilever of height 5 under
// q along global x carries q H^2 / 2 at its foot.
TEST(FrameAnalysis, ProjectedAndGlobalDistributedLoads) {
  constexpr double q = 3.0;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Free());
  AddNode(model, 4.0, 3.0, Free(), Fixed(), Free());
  AddNode(model, 10.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 10.0, 5.0);
  AddMember(model, 1, 2);
  AddMember(model, 3, 4);
  LoadCase& load = AddCase(model, "q");
  load.memberLoads = {Distributed(1, LoadDirection::GlobalY, 0.0, 5.0, -q, -q, true),
                      Distributed(2, LoadDirection::GlobalX, 0.0, 5.0, q, q)};
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  ExpectClose(r.reactions[0][1], 2.0 * q, q, "foot of the rafter");
  ExpectClose(r.reactions[1][1], 2.0 * q, q, "head of the rafter");
  ExpectClose(r.reactions[0][0], 0.0, q, "no thrust");
  const ValueExtreme& M = r.memberExtremes[0].M;
  ExpectClose(M.max, q * 16.0 / 8.0, q, "rafter mid-span");
  ExpectClose(M.xMax, 2.5, 1.0, "at mid-span");
  ExpectClose(r.reactions[2][0], -q * 5.0, q, "column shear");
  // Pushed to the right, the column's right-hand side walking upwards (its
  // leeward face) is in compression at the foot.
  ExpectClose(r.memberEndForces[1].M1, -q * 25.0 / 2.0, q, "column foot");
}

// A three-hinged portal (pinned feet, a hinge at the crown) of span L and
// height h under w on its beam: each foot carries wL/2 and the thrust
// H = wL^2 / 8h; the knees carry H h, the crown nothing.
TEST(FrameAnalysis, ThreeHingedPortal) {
  constexpr double L = 8.0, h = 4.0, w = 10.0;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Free());
  AddNode(model, 0.0, h);
  AddNode(model, L / 2.0, h);
  AddNode(model, L, h);
  AddNode(model, L, 0.0, Fixed(), Fixed(), Free());
  AddMember(model, 1, 2);
  AddMember(model, 2, 3);
  AddMember(model, 3, 4, 0, 0, EndRelease::Hinge, EndRelease::Rigid);
  AddMember(model, 4, 5);
  AddCase(model, "w").memberLoads = {Distributed(2, LoadDirection::GlobalY, 0.0, L / 2.0, -w, -w),
                                     Distributed(3, LoadDirection::GlobalY, 0.0, L / 2.0, -w, -w)};
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  const double H = w * L * L / (8.0 * h);
  ExpectClose(r.reactions[0][0], H, w, "thrust at the left foot");
  ExpectClose(r.reactions[4][0], -H, w, "thrust at the right foot");
  ExpectClose(r.reactions[0][1], w * L / 2.0, w, "left foot");
  ExpectClose(r.reactions[4][1], w * L / 2.0, w, "right foot");
  ExpectClose(r.memberEndForces[1].M1, -H * h, w, "left knee");
  ExpectClose(r.memberEndForces[2].M2, -H * h, w, "right knee");
  EXPECT_EQ(r.memberEndForces[2].M1, 0.0);
  ExpectClose(r.memberEndForces[1].M2, 0.0, w * L, "crown");
}

// A member hinged at both ends between two fixed nodes is a simply
// supported beam: under w it carries wL^2/8 at mid-span and nothing at its
// ends, and sags 5wL^4/384EI; a point load P at a adds P a b / L under it.
TEST(FrameAnalysis, MemberHingedAtBothEnds) {
  constexpr double L = 6.0, w = 4.0, P = 10.0, a = 2.0;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, L, 0.0, Fixed(), Fixed(), Fixed());
  AddMember(model, 1, 2, 0, 0, EndRelease::Hinge, EndRelease::Hinge);
  AddCase(model, "w").memberLoads = {Distributed(1, LoadDirection::GlobalY, 0.0, L, -w, -w)};
  AddCase(model, "P").memberLoads = {PointForce(1, a, LoadDirection::GlobalY, -P)};
  const FrameResults results = Solve(model);
  const FrameResult& uniform = results.cases[0];
  EXPECT_EQ(uniform.memberEndForces[0].M1, 0.0);
  EXPECT_EQ(uniform.memberEndForces[0].M2, 0.0);
  ExpectClose(uniform.reactions[0][1], w * L / 2.0, w * L, "end reaction");
  ExpectClose(uniform.reactions[0][2], 0.0, w * L, "no end moment");
  ExpectClose(SectionValuesAt(uniform.memberDiagrams[0], L / 2.0).M, w * L * L / 8.0, w * L * L,
              "mid-span");
  const MemberPiece& piece = uniform.memberDiagrams[0].pieces[0];
  double sag = 0.0;
  for (std::size_t k = piece.v.size(); k-- > 0;) sag = sag * (L / 2.0) + piece.v[k];
  ExpectClose(sag, -5.0 * w * L * L * L * L / (384.0 * EI), 1e-3, "sag at mid-span");
  const FrameResult& point = results.cases[1];
  ExpectClose(point.memberExtremes[0].M.max, P * a * (L - a) / L, P * L, "under the load");
  ExpectClose(point.memberExtremes[0].M.xMax, a, L, "where");
}

// A beam over two spans L whose middle support settles by delta: the
// middle support pulls down with 6 EI delta / L^3, the ends push up with
// half of it each, and the beam sags by 3 EI delta / L^2 over the middle.
TEST(FrameAnalysis, SettlementOfTheMiddleSupport) {
  constexpr double L = 5.0, delta = 0.01;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Free());
  AddNode(model, L, 0.0, Free(), Fixed(), Free());
  AddNode(model, 2.0 * L, 0.0, Free(), Fixed(), Free());
  AddMember(model, 1, 2);
  AddMember(model, 2, 3);
  AddCase(model, "settlement").settlements = {{2, 1, -delta}};
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  const double R = 6.0 * EI * delta / (L * L * L);
  ExpectClose(r.reactions[1][1], -R, R, "middle");
  ExpectClose(r.reactions[0][1], R / 2.0, R, "left");
  ExpectClose(r.reactions[2][1], R / 2.0, R, "right");
  EXPECT_EQ(r.displacements[1][1], -delta);
  ExpectClose(r.memberEndForces[0].M2, 3.0 * EI * delta / (L * L), R * L, "over the middle");
}

// Temperature. A beam fixed at both ends whose top is dT warmer than its
// bottom bends under M = EI alpha dT / h (sagging) and does not move; a bar
// held at both ends and dT warmer throughout pushes them with EA alpha dT.
// A cantilever, free, bends to v = -alpha dT L^2 / 2h at its tip and
// lengthens by alpha dT L, without a force; a beam fixed at one end and
// pinned at the other carries 3/2 EI alpha dT / h at its fixed end.
TEST(FrameAnalysis, Temperature) {
  constexpr double dT = 20.0;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 3.0, 0.0);
  AddNode(model, 6.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 0.0, 5.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 4.0, 5.0);
  AddNode(model, 0.0, 9.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 5.0, 9.0, Fixed(), Fixed(), Fixed());
  AddMember(model, 1, 2);
  AddMember(model, 2, 3);
  AddMember(model, 4, 5);
  AddMember(model, 6, 7, 0, 0, EndRelease::Rigid, EndRelease::Hinge);
  LoadCase& gradient = AddCase(model, "gradient");
  gradient.temperatureLoads = {{1, 0.0, dT}, {2, 0.0, dT}, {3, 0.0, dT}, {4, 0.0, dT}};
  LoadCase& uniform = AddCase(model, "uniform");
  uniform.temperatureLoads = {{1, dT, 0.0}, {2, dT, 0.0}, {3, dT, 0.0}};
  const FrameResults results = Solve(model);

  const FrameResult& g = results.cases[0];
  const double M = EI * Alpha * dT / Depth;
  for (int m = 0; m < 2; ++m) {
    ExpectClose(g.memberEndForces[m].M1, M, M, "M1");
    ExpectClose(g.memberEndForces[m].M2, M, M, "M2");
    ExpectClose(g.memberExtremes[m].M.min, M, M, "M along the member");
  }
  ExpectClose(g.displacements[1][1], 0.0, 1e-6, "mid-span stays");
  ExpectClose(g.displacements[4][1], -Alpha * dT * 16.0 / (2.0 * Depth), 1e-3, "cantilever tip");
  ExpectClose(g.displacements[4][2], -Alpha * dT * 4.0 / Depth, 1e-3, "tip rotation");
  ExpectClose(g.memberEndForces[2].M1, 0.0, M, "free cantilever");
  // Held fast at one end and pinned at the other: 3/2 of the fixed beam's M
  // at the fixed end, falling to nothing at the pin.
  ExpectClose(g.memberEndForces[3].M1, 1.5 * M, M, "propped: fixed end");
  EXPECT_EQ(g.memberEndForces[3].M2, 0.0);

  const FrameResult& u = results.cases[1];
  const double N = EA * Alpha * dT;
  ExpectClose(u.memberEndForces[0].N1, N, N, "N1");
  ExpectClose(u.memberEndForces[1].N2, N, N, "N2");
  ExpectClose(u.reactions[0][0], N, N, "left end pushed");
  ExpectClose(u.reactions[2][0], -N, N, "right end pushed");
  ExpectClose(u.displacements[4][0], Alpha * dT * 4.0, 1e-3, "cantilever lengthens");
  ExpectClose(u.memberEndForces[2].N1, 0.0, N, "free cantilever");
}

// A cantilever of length L on a spring k across its tip, under P there:
// the tip moves P / (3EI/L^3 + k), the spring pushes back with k times that.
// A rotational spring at the foot of a pinned column turns by M / k.
TEST(FrameAnalysis, SpringSupports) {
  constexpr double L = 4.0, k = 1000.0, P = -10.0, kr = 5000.0, M = 7.0;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, L, 0.0, Free(), Spring(k), Free());
  AddNode(model, 10.0, 0.0, Fixed(), Fixed(), Spring(kr));
  AddNode(model, 10.0, 3.0, Fixed(), Free(), Free());
  AddMember(model, 1, 2);
  AddMember(model, 3, 4);
  LoadCase& load = AddCase(model, "P");
  load.nodalLoads = {{2, 0.0, P, 0.0}, {4, 0.0, 0.0, M}};
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  const double tip = P / (3.0 * EI / (L * L * L) + k);
  ExpectClose(r.displacements[1][1], tip, 1e-3, "tip");
  ExpectClose(r.reactions[1][1], -k * tip, 10.0, "spring force");
  ExpectClose(r.reactions[0][1], -P + k * tip, 10.0, "fixed end");
  EXPECT_EQ(r.reactions[1][0], 0.0);
  // The column, held sideways at both ends, turns its top under M against
  // its near stiffness less what the spring at its foot lets go.
  const double h = 3.0;
  const double kNear = 4.0 * EI / h, kFar = 2.0 * EI / h;
  const double topTurn = M / (kNear - kFar * kFar / (kNear + kr));
  const double footTurn = -kFar * topTurn / (kNear + kr);
  ExpectClose(r.displacements[2][2], footTurn, 1e-3, "foot rotation");
  ExpectClose(r.reactions[2][2], -kr * footTurn, 10.0, "spring moment");
}

// A simply supported beam on a roller whose plane rises at 30 degrees,
// under w down: the roller pushes across its plane with wL / 2 cos 30, whose
// sideways part the pin takes and the beam carries in compression; the
// roller's end moves along the plane.
TEST(FrameAnalysis, InclinedRoller) {
  constexpr double L = 6.0, w = 10.0, angle = 30.0;
  const double c = std::cos(angle * Pi / 180.0), s = std::sin(angle * Pi / 180.0);
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Free());
  AddNode(model, L, 0.0, Free(), Fixed(), Free(), angle);
  AddMember(model, 1, 2);
  AddCase(model, "w").memberLoads = {Distributed(1, LoadDirection::GlobalY, 0.0, L, -w, -w)};
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  const double R = w * L / (2.0 * c);
  ExpectClose(r.reactions[1][0], 0.0, w, "along the plane");
  ExpectClose(r.reactions[1][1], R, w, "across the plane");
  ExpectClose(r.reactions[0][0], R * s, w, "pin, sideways");
  ExpectClose(r.reactions[0][1], w * L / 2.0, w, "pin, up");
  ExpectClose(r.memberEndForces[0].N1, R * s, w, "compression");
  ExpectClose(r.memberEndForces[0].N2, R * s, w, "compression");
  const std::array<double, 3>& end = r.displacements[1];
  EXPECT_LT(end[0], 0.0);
  ExpectClose(end[1] * c - end[0] * s, 0.0, 1e-6, "moves along the plane");
}

// A cantilever under its own weight (unit weight x A per length, times the
// case's factor): horizontal, it carries wL^2/2 at its root and deflects
// wL^4 / 8EI; vertical, it stands on wL in compression.
TEST(FrameAnalysis, SelfWeight) {
  constexpr double L = 3.0, factor = 1.5;
  const double w = UnitWeight * A * factor;
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, L, 0.0);
  AddNode(model, 5.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 5.0, L);
  AddMember(model, 1, 2);
  AddMember(model, 3, 4);
  AddCase(model, "self-weight").selfWeightFactor = factor;
  const FrameResults results = Solve(model);
  const FrameResult& r = results.cases[0];
  ExpectClose(r.memberEndForces[0].M1, -w * L * L / 2.0, 1.0, "root");
  ExpectClose(r.reactions[0][1], w * L, 1.0, "root reaction");
  ExpectClose(r.displacements[1][1], -w * L * L * L * L / (8.0 * EI), 1e-6, "tip");
  ExpectClose(r.memberEndForces[1].N1, w * L, 1.0, "foot of the column");
  ExpectClose(r.memberEndForces[1].N2, 0.0, 1.0, "its top");
  ExpectClose(r.reactions[2][1], w * L, 1.0, "column reaction");
}

// Every quantity of a case scaled, for a case that holds a combination's
// loads at once.
void AppendScaled(const LoadCase& from, double factor, LoadCase& to) {
  for (NodalLoad l : from.nodalLoads) {
    l.fx *= factor;
    l.fy *= factor;
    l.moment *= factor;
    to.nodalLoads.push_back(l);
  }
  for (MemberLoad l : from.memberLoads) {
    l.start *= factor;
    l.end *= factor;
    to.memberLoads.push_back(l);
  }
  for (TemperatureLoad l : from.temperatureLoads) {
    l.uniform *= factor;
    l.gradient *= factor;
    to.temperatureLoads.push_back(l);
  }
  to.selfWeightFactor += factor * from.selfWeightFactor;
}

// A combination is its cases' factored sum, and it is what one case with
// all the factored loads at once gives. The regular frame of the benchmark,
// 3 bays by 2 storeys, with a settlement and a temperature load added.
TEST(FrameAnalysis, CombinationIsTheFactoredSumOfItsCases) {
  FrameModel model = frames::RegularFrame(3, 2);
  model.loadCases[2].settlements = {{2, 1, -0.005}};
  model.loadCases[1].temperatureLoads = {{5, 15.0, 10.0}};
  const std::size_t caseCount = model.loadCases.size();
  for (const Combination& c : model.combinations) {
    LoadCase& all = AddCase(model, "all of " + c.name);
    for (const CombinationTerm& t : c.terms) {
      AppendScaled(model.loadCases[t.loadCase], t.factor, all);
      for (const Settlement& s : model.loadCases[t.loadCase].settlements) {
        all.settlements.push_back({s.node, s.freedom, s.value * t.factor});
      }
    }
  }
  const FrameResults results = Solve(model);
  for (std::size_t k = 0; k < model.combinations.size(); ++k) {
    const Combination& c = model.combinations[k];
    const FrameResult& sum = results.combinations[k];
    const FrameResult& once = results.cases[caseCount + k];
    SCOPED_TRACE(c.name);
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      for (int q = 0; q < 3; ++q) {
        double d = 0.0, r = 0.0;
        for (const CombinationTerm& t : c.terms) {
          d += t.factor * results.cases[t.loadCase].displacements[n][q];
          r += t.factor * results.cases[t.loadCase].reactions[n][q];
        }
        EXPECT_EQ(sum.displacements[n][q], d);
        EXPECT_EQ(sum.reactions[n][q], r);
        EXPECT_NEAR(sum.displacements[n][q], once.displacements[n][q], 1e-12);
        EXPECT_NEAR(sum.reactions[n][q], once.reactions[n][q], 1e-9);
      }
    }
    for (std::size_t m = 0; m < model.members.size(); ++m) {
      const MemberEndRow& a = sum.memberEndForces[m];
      const MemberEndRow& b = once.memberEndForces[m];
      const double scale = 1e-9 * (1.0 + std::abs(b.M1) + std::abs(b.N1));
      EXPECT_NEAR(a.N1, b.N1, scale);
      EXPECT_NEAR(a.S2, b.S2, scale);
      EXPECT_NEAR(a.M1, b.M1, scale);
      EXPECT_NEAR(a.M2, b.M2, scale);
      const double L = sum.memberDiagrams[m].pieces.back().x1;
      for (double x : {0.0, 0.3 * L, 0.5 * L, 0.77 * L, L}) {
        const SectionValues s = SectionValuesAt(sum.memberDiagrams[m], x);
        const SectionValues o = SectionValuesAt(once.memberDiagrams[m], x);
        EXPECT_NEAR(s.N, o.N, scale);
        EXPECT_NEAR(s.V, o.V, scale);
        EXPECT_NEAR(s.M, o.M, scale);
      }
      const MemberExtremeValues& es = sum.memberExtremes[m];
      const MemberExtremeValues& eo = once.memberExtremes[m];
      EXPECT_NEAR(es.M.max, eo.M.max, scale);
      EXPECT_NEAR(es.M.min, eo.M.min, scale);
      EXPECT_NEAR(es.V.max, eo.V.max, scale);
    }
    EXPECT_LT(sum.equilibriumResidual, 1e-12);
  }
}

// An envelope takes the largest and smallest of its combinations, naming
// the combination; at its stations too, each side of a jump apart.
TEST(FrameAnalysis, EnvelopeIsTheLargestAndSmallestOfItsCombinations) {
  FrameModel model = frames::RegularFrame(2, 3);
  model.combinations.push_back({"W alone", {{2, 1.0}}});
  model.envelopes = {{"all", {2, 0, 1}}};
  const FrameResults results = Solve(model);
  const EnvelopeResult& e = results.envelopes[0];
  const std::vector<int>& chosen = model.envelopes[0].combinations;
  auto expect = [&](const EnvelopeValue& v, auto value) {
    double max = value(chosen[0]), min = max;
    int maxAt = chosen[0], minAt = chosen[0];
    for (int c : chosen) {
      if (value(c) > max) max = value(c), maxAt = c;
      if (value(c) < min) min = value(c), minAt = c;
    }
    EXPECT_EQ(v.max, max);
    EXPECT_EQ(v.min, min);
    EXPECT_EQ(v.maxCombination, maxAt);
    EXPECT_EQ(v.minCombination, minAt);
  };
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    for (int q = 0; q < 3; ++q) {
      expect(e.displacements[n][q], [&](int c) { return results.combinations[c].displacements[n][q]; });
      expect(e.reactions[n][q], [&](int c) { return results.combinations[c].reactions[n][q]; });
    }
  }
  for (std::size_t m = 0; m < model.members.size(); ++m) {
    const std::span<const EnvelopeStation> stations = e.memberStations[m];
    const double L = results.combinations[0].memberDiagrams[m].pieces.back().x1;
    ASSERT_GE(stations.size(), 11u);
    EXPECT_EQ(stations.front().x, 0.0);
    EXPECT_EQ(stations.back().x, L);
    for (std::size_t s = 0; s < stations.size(); ++s) {
      // Of two stations at one x, the first is the value just before it.
      const bool before = s + 1 < stations.size() ? stations[s + 1].x == stations[s].x
                                                  : s > 0;
      const double x = stations[s].x;
      auto at = [&](int c) {
        const MemberDiagram& d = results.combinations[c].memberDiagrams[m];
        if (!before) return SectionValuesAt(d, x);
        for (const MemberPiece& p : d.pieces) {
          if (p.x1 >= x) {
            const double t = x - p.x0;
            return SectionValues{p.N[0] + t * (p.N[1] + t * p.N[2]),
                                 p.V[0] + t * (p.V[1] + t * p.V[2]),
                                 p.M[0] + t * (p.M[1] + t * (p.M[2] + t * p.M[3]))};
          }
        }
        return SectionValues{};
      };
      const EnvelopeStation& st = stations[s];
      EXPECT_NEAR(st.M.max, std::max({at(0).M, at(1).M, at(2).M}), 1e-9);
      EXPECT_NEAR(st.M.min, std::min({at(0).M, at(1).M, at(2).M}), 1e-9);
      EXPECT_NEAR(st.V.max, std::max({at(0).V, at(1).V, at(2).V}), 1e-9);
      EXPECT_NEAR(st.N.min, std::min({at(0).N, at(1).N, at(2).N}), 1e-9);
    }
    for (int q = 0; q < 3; ++q) {
      auto of = [&](int c) {
        const MemberExtremeValues& x = results.combinations[c].memberExtremes[m];
        return q == 0 ? x.N : q == 1 ? x.V : x.M;
      };
      const EnvelopeValue& v = e.memberExtremes[m][q];
      for (int c : chosen) {
        EXPECT_GE(v.max, of(c).max);
        EXPECT_LE(v.min, of(c).min);
      }
      EXPECT_EQ(v.max, of(v.maxCombination).max);
      EXPECT_EQ(v.min, of(v.minCombination).min);
    }
  }
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// Frames that are mechanisms or missing a support, each refused with the
// freedom named: the last, in the nodes' order, of those that move in the
// mechanism found, as planeframe's elimination in that order names it.
struct Unstable {
  const char* name;
  FrameModel (*build)();
  const char* message;  // empty: the frame stands
};

FrameModel PortalOnTwoRollers() {
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Free(), Fixed(), Free());
  AddNode(model, 0.0, 4.0);
  AddNode(model, 6.0, 4.0);
  AddNode(model, 6.0, 0.0, Free(), Fixed(), Free());
  AddMember(model, 1, 2);
  AddMember(model, 2, 3);
  AddMember(model, 4, 3);
  AddCase(model, "none");
  return model;
}

// Two members hinged at the node they share, fixed at their far ends.
FrameModel NodeWithEveryMemberHinged() {
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 3.0, 0.0);
  AddNode(model, 6.0, 0.0, Fixed(), Fixed(), Fixed());
  AddMember(model, 1, 2, 0, 0, EndRelease::Rigid, EndRelease::Hinge);
  AddMember(model, 2, 3, 0, 0, EndRelease::Hinge, EndRelease::Rigid);
  AddCase(model, "none");
  return model;
}

FrameModel FreeNodeWithoutMember() {
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  AddNode(model, 2.0, 0.0);
  AddNode(model, 5.0, 1.0);
  AddMember(model, 1, 2);
  AddCase(model, "none");
  return model;
}

// Three links in a zigzag, each hinged to the next, pinned at both ends.
FrameModel ChainOfHinges() {
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Free());
  AddNode(model, 2.0, 0.3);
  AddNode(model, 4.0, 0.0);
  AddNode(model, 6.0, 0.3, Fixed(), Fixed(), Free());
  AddMember(model, 1, 2, 0, 0, EndRelease::Rigid, EndRelease::Hinge);
  AddMember(model, 2, 3, 0, 0, EndRelease::Rigid, EndRelease::Hinge);
  AddMember(model, 3, 4);
  AddCase(model, "none");
  return model;
}

// The regular frame with every beam hinged at both ends: on fixed feet it
// stands (each column a cantilever, 60 storeys tall: its sway keeps some
// 2.5e-5 of a freedom's own stiffness); on pinned feet the whole frame
// sways freely, though rounding leaves 3e-9 of the pivot's diagonal there.
FrameModel SimpleBeams(bool pinnedFeet) {
  FrameModel model = frames::RegularFrame(20, 60);
  for (FrameMember& m : model.members) {
    if (model.nodes[m.i - 1].y == model.nodes[m.j - 1].y) {
      m.releases[0] = m.releases[1] = EndRelease::Hinge;
    }
  }
  if (pinnedFeet) {
    for (int c = 0; c <= 20; ++c) model.nodes[c].support[2] = Free();
  }
  return model;
}

// A tall frame of five bays whose beams are all hinged: each column a
// cantilever of 100 storeys (its sway keeps 5e-8 of the diagonal).
FrameModel SlenderColumns() {
  FrameModel model = frames::RegularFrame(5, 100);
  for (FrameMember& m : model.members) {
    if (model.nodes[m.i - 1].y == model.nodes[m.j - 1].y) {
      m.releases[0] = m.releases[1] = EndRelease::Hinge;
    }
  }
  return model;
}

// A cantilever of 2,000 members of 0.25 m.
FrameModel LongCantilever() {
  FrameModel model = Model();
  AddNode(model, 0.0, 0.0, Fixed(), Fixed(), Fixed());
  for (int n = 1; n <= 2000; ++n) {
    AddNode(model, 0.25 * n, 0.0);
    AddMember(model, n, n + 1);
  }
  AddCase(model, "tip").nodalLoads = {{2001, 0.0, -1.0, 0.0}};
  return model;
}

// The regular frame with one beam 10^12 times stiffer along its axis than
// the others (the pivot after it keeps 1e-12 of its diagonal).
FrameModel NearlyRigidBeam() {
  FrameModel model = frames::RegularFrame(9, 9);
  const int rigid = AddSection(model, "rigid", 8.337e-3 * 1e12, 2.35e-4);
  model.members[model.members.size() - 4].section = rigid;
  return model;
}

class Stability : public testing::TestWithParam<Unstable> {};

TEST_P(Stability, RefusesAMechanismNamingAFreedomAndSolvesAStableFrame) {
  const Unstable& row = GetParam();
  const FrameModel model = row.build();
  const FrameResults results = AnalyseFrame(model);
  if (row.message[0] == '\0') {
    EXPECT_FALSE(results.mechanism.found) << results.mechanism.message;
    EXPECT_EQ(results.cases.size(), model.loadCases.size());
    return;
  }
  EXPECT_TRUE(results.mechanism.found);
  EXPECT_EQ(results.mechanism.message,
            std::string("the structure is unstable (a mechanism or a missing support): it has "
                        "no stiffness against ") + row.message);
  EXPECT_TRUE(results.cases.empty());
}

INSTANTIATE_TEST_SUITE_P(
    FrameAnalysis, Stability,
    testing::Values(
        Unstable{"PortalOnTwoRollers", PortalOnTwoRollers, "u (x displacement) at node 4"},
        Unstable{"NodeWithEveryMemberHinged", NodeWithEveryMemberHinged, "r (rotation) at node 2"},
        Unstable{"FreeNodeWithoutMember", FreeNodeWithoutMember, "u (x displacement) at node 3"},
        Unstable{"ChainOfHinges", ChainOfHinges, "r (rotation) at node 4"},
        Unstable{"SimpleBeamsOnPinnedFeet", [] { return SimpleBeams(true); },
                 "r (rotation) at node 1281"},
        Unstable{"SimpleBeamsOnFixedFeet", [] { return SimpleBeams(false); }, ""},
        Unstable{"SlenderColumns", SlenderColumns, ""},
        Unstable{"LongCantilever", LongCantilever, ""},
        Unstable{"NearlyRigidBeam", NearlyRigidBeam, ""}),
    [](const testing::TestParamInfo<Unstable>& info) { return info.param.name; });

}  // namespace
}  // namespace planeframe
