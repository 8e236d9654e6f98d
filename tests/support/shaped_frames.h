// Frames of every shape that the report draws, for the drawing rules'
// tests: portals, frames of several bays and storeys, gables, arches (tied
// and not), continuous beams and a canopy, each typed with its members
// i -> j or, for the members a typing picks, j -> i.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "report_page_models.h"

namespace planeframe::shaped {

// Which members are typed from j to i.
using Typing = bool (*)(int member);
inline bool NoneReversed(int) { return false; }
inline bool EveryReversed(int) { return true; }
inline bool OddReversed(int m) { return m % 2 == 1; }

struct FrameShape {
  const char* name;
  void (*build)(ModelStore& s, Typing reversed);
};

constexpr double SteelE = 2.1e7;

inline int Member(ModelStore& s, Typing reversed, int i, int j, double a, double inertia) {
  const int m = s.MemberCount + 1;
  return reversed(m) ? frames::AddMember(s, j, i, a * SteelE, inertia * SteelE)
                     : frames::AddMember(s, i, j, a * SteelE, inertia * SteelE);
}

// A frame of bays and storeys on fixed (or pinned) bases: columns from
// each floor to the next, beams along each floor, wind at the left end of
// every floor and a load on every beam. Nodes floor by floor from the left.
inline void Grid(ModelStore& s, Typing reversed, const std::vector<double>& bays,
                 const std::vector<double>& storeys, bool pinned, double wind, double beamLoad) {
  std::vector<double> xs{0.0};
  for (double b : bays) xs.push_back(xs.back() + b);
  std::vector<double> ys{0.0};
  for (double h : storeys) ys.push_back(ys.back() + h);
  const int columns = static_cast<int>(xs.size());
  for (std::size_t f = 0; f < ys.size(); ++f) {
    for (double x : xs) {
      const int base = f == 0 ? 1 : 0;
      frames::AddNode(s, x, ys[f], base, base, f == 0 && !pinned ? 1 : 0);
    }
  }
  auto node = [&](std::size_t f, int b) { return static_cast<int>(f) * columns + b + 1; };
  for (std::size_t f = 1; f < ys.size(); ++f) {
    report_test::SetNodalLoad(s, node(f, 0), 1, wind * static_cast<double>(f) / static_cast<double>(ys.size() - 1));
  }
  for (std::size_t f = 1; f < ys.size(); ++f) {
    for (int b = 0; b < columns; ++b) Member(s, reversed, node(f - 1, b), node(f, b), 0.02, 0.0003);
    for (int b = 0; b + 1 < columns; ++b) {
      frames::AddMemberLoad(s, Member(s, reversed, node(f, b), node(f, b + 1), 0.015, 0.0004),
                            beamLoad * (1.0 + 0.25 * b));
    }
  }
}

inline void Portal(ModelStore& s, Typing reversed) { Grid(s, reversed, {6.0}, {4.0}, false, 2.0, -1.5); }
inline void SquatPortal(ModelStore& s, Typing reversed) { Grid(s, reversed, {12.0}, {3.0}, true, 1.0, -2.0); }
inline void SlenderPortal(ModelStore& s, Typing reversed) { Grid(s, reversed, {3.0}, {7.0}, false, 1.5, -1.0); }
inline void TwoBayTwoStorey(ModelStore& s, Typing reversed) {
  Grid(s, reversed, {6.0, 6.0}, {4.0, 3.5}, false, 3.0, -2.0);
}
inline void ThreeBayFourStorey(ModelStore& s, Typing reversed) {
  Grid(s, reversed, {5.0, 7.5, 4.0}, {4.5, 3.5, 3.5, 3.5}, false, 4.0, -1.2);
}

// Twelve storeys of 3 m on one bay of 3 m: wind at every floor, every
// beam loaded.
inline void TallFrame(ModelStore& s, Typing reversed) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 3.0, 0.0, 1, 1, 1);
  for (int f = 1; f <= 12; ++f) {
    frames::AddNode(s, 0.0, 3.0 * f, 0, 0, 0);
    frames::AddNode(s, 3.0, 3.0 * f, 0, 0, 0);
  }
  for (int f = 1; f <= 12; ++f) report_test::SetNodalLoad(s, 2 * f + 1, 1, 1.0);
  for (int f = 1; f <= 12; ++f) {
    const int l = 2 * f + 1, r = 2 * f + 2;
    Member(s, reversed, l - 2, l, 0.04, 0.0005);
    Member(s, reversed, r - 2, r, 0.04, 0.0005);
    frames::AddMemberLoad(s, Member(s, reversed, l, r, 0.03, 0.0004), -2.0);
  }
}

// Four bays of 5 m, three storeys of 3.5 m, a load on every member (the
// columns' own along them), wind at every floor.
inline void DenseFrame(ModelStore& s, Typing reversed) {
  for (int f = 0; f <= 3; ++f) {
    for (int b = 0; b <= 4; ++b) {
      const int fixed = f == 0 ? 1 : 0;
      frames::AddNode(s, 5.0 * b, 3.5 * f, fixed, fixed, fixed);
    }
  }
  auto node = [](int f, int b) { return 5 * f + b + 1; };
  for (int f = 1; f <= 3; ++f) report_test::SetNodalLoad(s, node(f, 0), 1, 1.5);
  for (int f = 1; f <= 3; ++f) {
    for (int b = 0; b <= 4; ++b) {
      frames::AddMemberLoad(s, Member(s, reversed, node(f - 1, b), node(f, b), 0.02, 0.0003), -0.3);
    }
    for (int b = 0; b < 4; ++b) {
      frames::AddMemberLoad(s, Member(s, reversed, node(f, b), node(f, b + 1), 0.03, 0.0005), -1.0 - 0.5 * b);
    }
  }
}

// A portal on a pin and a roller with a canopy: three members at node 3.
inline void CanopyPortal(ModelStore& s, Typing reversed) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 0);
  frames::AddNode(s, 0.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 0.0, 0, 1, 0);
  frames::AddNode(s, 10.0, 4.0, 0, 0, 0);
  report_test::SetNodalLoad(s, 2, 1, 1.0);
  report_test::SetNodalLoad(s, 5, 2, -2.0);
  Member(s, reversed, 1, 2, 0.02, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 2, 3, 0.03, 0.0005), -1.0);
  Member(s, reversed, 4, 3, 0.02, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 3, 5, 0.015, 0.0001), -1.0);
}

// A gable portal under snow and wind: inclined rafters.
inline void GablePortal(ModelStore& s, Typing reversed) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 0.0, 5.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 7.0, 0, 0, 0);
  frames::AddNode(s, 16.0, 5.0, 0, 0, 0);
  frames::AddNode(s, 16.0, 0.0, 1, 1, 1);
  report_test::SetNodalLoad(s, 2, 1, 1.5);
  report_test::SetNodalLoad(s, 3, 1, 0.8);
  Member(s, reversed, 1, 2, 0.015, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 2, 3, 0.012, 0.0002), -0.8);
  frames::AddMemberLoad(s, Member(s, reversed, 3, 4, 0.012, 0.0002), -0.8);
  Member(s, reversed, 5, 4, 0.015, 0.0003);
}

// Two gable spans side by side on pinned bases, steep rafters.
inline void TwinGable(ModelStore& s, Typing reversed) {
  const double xs[] = {0.0, 6.0, 12.0, 18.0, 24.0};
  for (double x : {0.0, 12.0, 24.0}) frames::AddNode(s, x, 0.0, 1, 1, 0);
  for (int k = 0; k < 5; ++k) frames::AddNode(s, xs[k], k % 2 == 0 ? 4.0 : 7.5, 0, 0, 0);
  report_test::SetNodalLoad(s, 4, 1, 2.0);
  Member(s, reversed, 1, 4, 0.015, 0.0003);
  Member(s, reversed, 2, 6, 0.015, 0.0003);
  Member(s, reversed, 3, 8, 0.015, 0.0003);
  for (int k = 4; k < 8; ++k) frames::AddMemberLoad(s, Member(s, reversed, k, k + 1, 0.012, 0.0002), -1.0);
}

// A parabolic arch of segments on two pins, and tied: a tie of tieSegments
// from one support to the other, the right support then on a roller. Arch
// nodes first from the left, then the tie's inner nodes.
inline void Arch(ModelStore& s, Typing reversed, int segments, int tieSegments, double span, double rise) {
  for (int k = 0; k <= segments; ++k) {
    const double x = span * k / segments;
    const bool end = k == 0 || k == segments;
    frames::AddNode(s, x, 4.0 * rise * x * (span - x) / (span * span), end && (k == 0 || tieSegments == 0),
                    end ? 1 : 0, 0);
  }
  for (int k = 1; k < tieSegments; ++k) frames::AddNode(s, span * k / tieSegments, 0.0, 0, 0, 0);
  report_test::SetNodalLoad(s, segments / 4 + 1, 2, -5.0);
  report_test::SetNodalLoad(s, segments / 2 + 1, 2, -3.0);
  for (int k = 1; k <= segments; ++k) frames::AddMemberLoad(s, Member(s, reversed, k, k + 1, 0.05, 0.002), -1.5);
  if (tieSegments == 0) return;
  std::vector<int> tie{1};
  for (int k = 1; k < tieSegments; ++k) tie.push_back(segments + 1 + k);
  tie.push_back(segments + 1);
  for (std::size_t k = 0; k + 1 < tie.size(); ++k) Member(s, reversed, tie[k], tie[k + 1], 0.01, 0.00001);
}
inline void TiedArch(ModelStore& s, Typing reversed) { Arch(s, reversed, 60, 40, 36.0, 7.2); }
inline void ShallowTiedArch(ModelStore& s, Typing reversed) { Arch(s, reversed, 16, 8, 24.0, 3.0); }
inline void TwoHingedArch(ModelStore& s, Typing reversed) { Arch(s, reversed, 20, 0, 30.0, 9.0); }

// Three spans of 6, 8 and 6 m, each in four members, on a pin and rollers.
inline void ContinuousBeam(ModelStore& s, Typing reversed) {
  const double spans[] = {6.0, 8.0, 6.0};
  double x = 0.0;
  frames::AddNode(s, 0.0, 0.0, 1, 1, 0);
  for (double span : spans) {
    for (int k = 1; k <= 4; ++k) frames::AddNode(s, x + span * k / 4.0, 0.0, 0, k == 4 ? 1 : 0, 0);
    x += span;
  }
  report_test::SetNodalLoad(s, 7, 2, -4.0);
  for (int m = 1; m < s.NodeCount; ++m) frames::AddMemberLoad(s, Member(s, reversed, m, m + 1, 0.01, 0.0002), -2.0);
}

inline const std::vector<FrameShape>& Shapes() {
  static const std::vector<FrameShape> shapes = {
      {"portal", Portal},
      {"squat portal", SquatPortal},
      {"slender portal", SlenderPortal},
      {"two bays, two storeys", TwoBayTwoStorey},
      {"three bays, four storeys", ThreeBayFourStorey},
      {"twelve storeys", TallFrame},
      {"dense", DenseFrame},
      {"canopy", CanopyPortal},
      {"gable", GablePortal},
      {"twin gable", TwinGable},
      {"tied arch of 100 nodes", TiedArch},
      {"shallow tied arch", ShallowTiedArch},
      {"two-hinged arch", TwoHingedArch},
      {"continuous beam", ContinuousBeam},
  };
  return shapes;
}

inline std::unique_ptr<ModelStore> Solve(const FrameShape& shape, Typing reversed) {
  auto s = std::make_unique<ModelStore>();
  shape.build(*s, reversed);
  frames::NumberAndAssemble(*s);
  EXPECT_EQ(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0) << shape.name;
  return s;
}

}  // namespace planeframe::shaped
