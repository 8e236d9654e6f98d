#include "analysis/solve_partitioned.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <memory>
#include <random>
#include <vector>

#include "analysis/invert_in_place.h"
#include "frame_models.h"

namespace planeframe {
namespace {

using frames::AddMember;
using frames::AddMemberLoad;
using frames::AddNode;
using frames::Analyse;
using frames::SetNodalLoad;

// The inverse is only as accurate as single-precision pivots allow.
constexpr double SinglePrecision = 1e-6;

void ExpectVectorNear(const DofReals& actual, const std::vector<double>& expected, double scale,
                      const char* what) {
  for (int g = 1; g <= static_cast<int>(expected.size()); ++g) {
    EXPECT_NEAR(actual(g), expected[g - 1], SinglePrecision * scale) << what << "(" << g << ")";
  }
}

void ExpectEndForcesNear(const ModelStore& s, int m, const std::vector<double>& expected) {
  for (int p = 1; p <= 6; ++p) {
    EXPECT_NEAR(s.MemberEndForces(p, m), expected[p - 1], SinglePrecision * 2.0)
        << "member " << m << " entry " << p;
  }
}

void ExpectZeroReactionsAtFreeFreedoms(const ModelStore& s) {
  for (int j = 1; j <= s.FreeDofCount; ++j) {
    EXPECT_EQ(s.Reactions(s.FreeDofList(j)), 0.0) << "free freedom " << s.FreeDofList(j);
  }
}

TEST(SolvePartitioned, Cantilever) {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 2.0, 0.0, 0, 0, 0);
  AddMember(s, 1, 2, 1000.0, 100.0);
  SetNodalLoad(s, 2, 2, -1.0);

  EXPECT_EQ(Analyse(s), 0) << "all three pivots pass";
  ExpectVectorNear(s.Displacements, {0, 0, 0, 0, -8.0 / 300, -0.02}, 1.0, "Displacements");
  ExpectVectorNear(s.Reactions, {0, 1, 2, 0, 0, 0}, 2.0, "Reactions");
  ExpectZeroReactionsAtFreeFreedoms(s);
  ExpectEndForcesNear(s, 1, {0, 1, 2, 0, -1, 0});
}

// Span 4 in two members, both ends fully restrained, w = -1 on both members.
struct BeamNumbering {
  const char* name;
  int ends[2][2];
  std::vector<double> member1, member2;
};

TEST(SolvePartitioned, FixedFixedBeamEitherWayRound) {
  const BeamNumbering numberings[] = {
      {"left to right", {{1, 2}, {2, 3}}, {0, 2, 4.0 / 3, 0, 0, 2.0 / 3}, {0, 0, -2.0 / 3, 0, 2, -4.0 / 3}},
      {"right to left", {{2, 1}, {3, 2}}, {0, 0, 2.0 / 3, 0, -2, 4.0 / 3}, {0, -2, -4.0 / 3, 0, 0, -2.0 / 3}},
  };
  for (const BeamNumbering& b : numberings) {
    SCOPED_TRACE(b.name);
    auto store = std::make_unique<ModelStore>();
    ModelStore& s = *store;
    AddNode(s, 0.0, 0.0, 1, 1, 1);
    AddNode(s, 2.0, 0.0, 0, 0, 0);
    AddNode(s, 4.0, 0.0, 1, 1, 1);
    for (const auto& e : b.ends) AddMemberLoad(s, AddMember(s, e[0], e[1], 1000.0, 100.0), -1.0);

    EXPECT_EQ(Analyse(s), 0);
    ExpectVectorNear(s.Displacements, {0, 0, 0, 0, -1.0 / 150, 0, 0, 0, 0}, 1.0, "Displacements");
    ExpectVectorNear(s.Reactions, {0, 2, 4.0 / 3, 0, 0, 0, 0, 2, -4.0 / 3}, 2.0, "Reactions");
    ExpectZeroReactionsAtFreeFreedoms(s);
    ExpectEndForcesNear(s, 1, b.member1);
    ExpectEndForcesNear(s, 2, b.member2);
  }
}

TEST(SolvePartitioned, LoadsAtRestrainedFreedomsComeBackAsReactions) {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 4.0, 0.0, 1, 1, 1);
  AddMemberLoad(s, AddMember(s, 1, 2, 1000.0, 100.0), -1.0);
  SetNodalLoad(s, 1, 1, 5.0);  // assigned after the member load: replaces its zero x share
  std::vector<double> loads(s.LoadVector.data, s.LoadVector.data + 6);

  EXPECT_EQ(Analyse(s), 0) << "no free freedom, so no pivot to fail";
  for (int g = 1; g <= 6; ++g) {
    EXPECT_EQ(s.Displacements(g), 0.0);
    EXPECT_EQ(s.Reactions(g), -loads[g - 1]) << g;
  }
  // Nothing moves, so the end forces are the fixed-end forces alone.
  for (int p = 1; p <= 6; ++p) {
    const double expected[] = {0, 2, 4.0 / 3, 0, 2, -4.0 / 3};
    EXPECT_EQ(s.MemberEndForces(p, 1), expected[p - 1]) << p;
  }
}

TEST(SolvePartitioned, LoadAtASupportOfAStructureThatAlsoMoves) {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 2.0, 0.0, 0, 0, 0);
  AddMember(s, 1, 2, 1000.0, 100.0);
  SetNodalLoad(s, 1, 2, 7.0);  // straight into the support
  SetNodalLoad(s, 2, 1, 3.0);

  EXPECT_EQ(Analyse(s), 0);
  ExpectVectorNear(s.Displacements, {0, 0, 0, 3.0 / 500, 0, 0}, 1.0, "Displacements");
  ExpectVectorNear(s.Reactions, {-3, -7, 0, 0, 0, 0}, 7.0, "Reactions");
  ExpectZeroReactionsAtFreeFreedoms(s);
}

TEST(SolvePartitioned, StopsAtTheFirstVanishingPivot) {
  // Node 3 is free and touched by no member: its first freedom, position 4,
  // has a zero pivot.
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  AddNode(s, 0.0, 0.0, 1, 1, 1);
  AddNode(s, 2.0, 0.0, 0, 0, 0);
  AddNode(s, 9.0, 9.0, 0, 0, 0);
  AddMember(s, 1, 2, 1000.0, 100.0);
  SetNodalLoad(s, 2, 2, -1.0);
  EXPECT_EQ(Analyse(s), 4);
  ExpectZeroReactionsAtFreeFreedoms(s);
}

// Random frames that are stable by construction: a tree of members grown
// from node 1, which is fully restrained, plus a few extra members and
// supports, nodal loads and member loads.
struct RandomFrame {
  std::unique_ptr<ModelStore> store = std::make_unique<ModelStore>();
  std::vector<double> nodalLoads;  // by global freedom, before member loads
};

RandomFrame MakeRandomFrame(unsigned seed) {
  std::mt19937 random(seed);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * std::generate_canonical<double, 53>(random);
  };
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  RandomFrame frame;
  ModelStore& s = *frame.store;
  const int nodeCount = pick(2, 12);
  while (s.NodeCount < nodeCount) {
    const double x = uniform(0.0, 12.0);
    const double y = uniform(0.0, 12.0);
    bool apart = true;
    for (int n = 1; n <= s.NodeCount; ++n) apart = apart && std::hypot(x - s.NodeX(n), y - s.NodeY(n)) > 1.0;
    if (!apart) continue;
    const bool first = s.NodeCount == 0;
    AddNode(s, x, y, first || pick(0, 5) == 0, first || pick(0, 5) == 0, first || pick(0, 7) == 0);
  }
  auto addMember = [&](int i, int j) {
    return AddMember(s, i, j, uniform(1e3, 1e5), uniform(1e2, 1e4));
  };
  for (int n = 2; n <= nodeCount; ++n) {
    const int other = pick(1, n - 1);
    pick(0, 1) ? addMember(n, other) : addMember(other, n);
  }
  for (int extra = pick(0, 3); extra > 0; --extra) {
    const int i = pick(1, nodeCount);
    const int j = pick(1, nodeCount);
    if (i != j) addMember(i, j);
  }
  for (int loads = pick(1, 6); loads > 0; --loads) {
    SetNodalLoad(s, pick(1, nodeCount), pick(1, 3), uniform(-10.0, 10.0));
  }
  frame.nodalLoads.assign(s.LoadVector.data, s.LoadVector.data + 3 * nodeCount);
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (pick(0, 2) == 0) AddMemberLoad(s, m, uniform(-5.0, 5.0));
  }
  return frame;
}

TEST(SolvePartitioned, RandomStableFramesAreInEquilibrium) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    RandomFrame frame = MakeRandomFrame(seed);
    ModelStore& s = *frame.store;
    ASSERT_EQ(Analyse(s), 0);
    ExpectZeroReactionsAtFreeFreedoms(s);

    // Whole frame: reactions balance the nodal and member loads, forces and
    // moments about the origin. The balance is as good as the residual
    // K d - P of the solution, whose size single-precision pivots set
    // relative to the terms of K d; that, with the loads, is the scale.
    double reach = 0.0;
    for (int n = 1; n <= s.NodeCount; ++n) reach = std::max(reach, std::hypot(s.NodeX(n), s.NodeY(n)));
    double scale = 0.0;
    for (int g = 1; g <= 3 * s.NodeCount; ++g) {
      scale += std::fabs(s.LoadVector(g));
      for (int h = 1; h <= 3 * s.NodeCount; ++h) {
        scale += std::fabs(s.GlobalStiffness(s.DofOrder(g), s.DofOrder(h)) * s.Displacements(h));
      }
    }
    scale *= 1.0 + reach;
    double sum[3] = {0.0, 0.0, 0.0};
    auto add = [&](double x, double y, double fx, double fy, double moment) {
      sum[0] += fx;
      sum[1] += fy;
      sum[2] += x * fy - y * fx + moment;
    };
    for (int n = 1; n <= s.NodeCount; ++n) {
      const int g = 3 * n - 2;
      add(s.NodeX(n), s.NodeY(n), frame.nodalLoads[g - 1], frame.nodalLoads[g], frame.nodalLoads[g + 1]);
      add(s.NodeX(n), s.NodeY(n), s.Reactions(g), s.Reactions(g + 1), s.Reactions(g + 2));
    }
    for (int m = 1; m <= s.MemberCount; ++m) {
      const int i = s.MemberNodes(1, m);
      const int j = s.MemberNodes(2, m);
      const double length = std::hypot(s.NodeX(j) - s.NodeX(i), s.NodeY(j) - s.NodeY(i));
      add(0.5 * (s.NodeX(i) + s.NodeX(j)), 0.5 * (s.NodeY(i) + s.NodeY(j)), 0.0,
          s.MemberUdl(m) * length, 0.0);
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], 0.0, 1e-6 * scale) << "sum " << k;

    // Each member: its end forces balance its own load, in member axes.
    for (int m = 1; m <= s.MemberCount; ++m) {
      const int i = s.MemberNodes(1, m);
      const int j = s.MemberNodes(2, m);
      const double dx = s.NodeX(j) - s.NodeX(i);
      const double dy = s.NodeY(j) - s.NodeY(i);
      const double length = std::hypot(dx, dy);
      const double w = s.MemberUdl(m);
      const auto f = [&](int p) { return s.MemberEndForces(p, m); };
      // The end forces come from k v with v = T u; the terms of k v set the
      // size of the rounding.
      Matrix6 k;
      Matrix6 t;
      FormLocalStiffness(s, m, k);
      FormRotationMatrix(s, m, t);
      const int ends[6] = {3 * i - 2, 3 * i - 1, 3 * i, 3 * j - 2, 3 * j - 1, 3 * j};
      double forceScale = std::fabs(w) * length;
      for (int p = 1; p <= 6; ++p) {
        for (int r = 1; r <= 6; ++r) {
          for (int c = 1; c <= 6; ++c) {
            forceScale += std::fabs(k(p, r) * t(r, c) * s.Displacements(ends[c - 1]));
          }
        }
      }
      forceScale *= 1.0 + length;
      const double tolerance = 1e-14 * forceScale;
      EXPECT_NEAR(f(1) + f(4) + w * (dy / length) * length, 0.0, tolerance) << "member " << m;
      EXPECT_NEAR(f(2) + f(5) + w * (dx / length) * length, 0.0, tolerance) << "member " << m;
      EXPECT_NEAR(f(3) + f(6) + f(5) * length + w * (dx / length) * length * length / 2, 0.0,
                  tolerance)
          << "member " << m;
    }
  }
}

// The elimination that skips zero updates may leave zeros of the other sign
// in the inverse; the displacements, reactions and end forces of a whole
// analysis come out bit for bit as with every update done, on sparse frames,
// on a stiffness with infinities and NaN (a zero-length member), and on a
// frame that the accuracy guard solves again in double precision.
TEST(SolvePartitioned, SkippingZeroUpdatesChangesNoBitOfTheResults) {
  using Builder = std::function<void(ModelStore&)>;
  const std::pair<const char*, Builder> frames[] = {
      {"beam line", [](ModelStore& s) { frames::BuildBeamLine(s, 100, 21); }},
      {"tree", [](ModelStore& s) { frames::BuildTreeFrame(s, 100, 22); }},
      {"portal grid", [](ModelStore& s) { frames::BuildPortalGrid(s, 100, 23); }},
      {"zero-length member",
       [](ModelStore& s) {
         AddNode(s, 0.0, 0.0, 1, 1, 1);
         AddNode(s, 2.0, 0.0, 0, 0, 0);
         AddNode(s, 2.0, 0.0, 0, 0, 0);
         AddMember(s, 1, 2, 1000.0, 100.0);
         AddMember(s, 2, 3, 1000.0, 100.0);
         SetNodalLoad(s, 2, 2, -1.0);
       }},
      {"slender cantilever, solved again in double precision",
       [](ModelStore& s) {
         AddNode(s, 0.0, 0.0, 1, 1, 1);
         for (int n = 2; n <= 100; ++n) {
           AddNode(s, 0.5 * (n - 1), 0.0, 0, 0, 0);
           AddMember(s, n - 1, n, 2.0e7, 2.0e3);
         }
         SetNodalLoad(s, 100, 2, -1.0);
       }},
  };
  for (const auto& [name, build] : frames) {
    SCOPED_TRACE(name);
    std::unique_ptr<ModelStore> results[2];
    for (const bool skip : {false, true}) {
      results[skip] = std::make_unique<ModelStore>();
      build(*results[skip]);
      Analyse(*results[skip], SolveOptions{.elimination = {.skipZeroUpdates = skip}});
    }
    const ModelStore& every = *results[0];
    const ModelStore& skipping = *results[1];
    EXPECT_EQ(std::memcmp(&every.Displacements, &skipping.Displacements, sizeof every.Displacements), 0);
    EXPECT_EQ(std::memcmp(&every.Reactions, &skipping.Reactions, sizeof every.Reactions), 0);
    EXPECT_EQ(std::memcmp(&every.MemberEndForces, &skipping.MemberEndForces, sizeof every.MemberEndForces), 0);
  }
}

}  // namespace
}  // namespace planeframe
