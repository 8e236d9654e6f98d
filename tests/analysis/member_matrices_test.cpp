/*
 * Checks the three per-member builders, local stiffness, rotation matrix and fixed-end loads,
 * against values worked out by hand. Each test builds a store with a single member, numbered 1,
 * and passes it straight to the builder, with no numbering of freedoms or assembly. Expected
 * values are compared exactly, except the fixed-end loads, which allow 1e-15 for rounding.
 */
#include "analysis/member_matrices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frame_models.h"

namespace planeframe {
namespace {

using frames::AddMember;
using frames::AddNode;

// A store holding one member from (xi, yi) to (xj, yj).
std::unique_ptr<ModelStore> OneMember(double xi, double yi, double xj, double yj, double ea = 1000.0,
                                      double ei = 100.0) {
  // The nodes get numbers 1 and 2 in the order they are added, which AddMember relies on, so the
  // first point is end i.
  auto store = std::make_unique<ModelStore>();
  AddNode(*store, xi, yi, 0, 0, 0);
  AddNode(*store, xj, yj, 0, 0, 0);
  AddMember(*store, 1, 2, ea, ei);
  return store;
}

Matrix6 LocalStiffnessOf(const ModelStore& s) {
  Matrix6 k;
  FormLocalStiffness(s, 1, k);
  return k;
}

TEST(FormLocalStiffness, TermsOfATwoMetreMember) {
  const Matrix6 k = LocalStiffnessOf(*OneMember(0.0, 0.0, 2.0, 0.0));
  struct Entry {
    int r, q;
    double value;
  };
  // With EA = 1000, EI = 100 and L = 2: EA/L = 500, 12EI/L^3 = 150, 6EI/L^2 = 150, 4EI/L = 200 and
  // 2EI/L = 100. Only the upper triangle is listed.
  const Entry named[] = {{1, 1, 500.0},  {1, 4, -500.0}, {2, 2, 150.0},  {2, 3, 150.0},
                         {2, 5, -150.0}, {2, 6, 150.0},  {3, 3, 200.0},  {3, 5, -150.0},
                         {3, 6, 100.0},  {4, 4, 500.0},  {5, 5, 150.0},  {5, 6, -150.0},
                         {6, 6, 200.0}};
  bool isNamed[7][7] = {};
  for (const Entry& e : named) {
    EXPECT_EQ(k(e.r, e.q), e.value) << "(" << e.r << "," << e.q << ")";
    // Marking the mirror entry too keeps the zero check below off the non-zero lower triangle,
    // whose values rest on the symmetry test.
    isNamed[e.r][e.q] = isNamed[e.q][e.r] = true;
  }
  for (int r = 1; r <= 6; ++r) {
    for (int q = 1; q <= 6; ++q) {
      if (!isNamed[r][q]) {
        EXPECT_EQ(k(r, q), 0.0) << "(" << r << "," << q << ")";
      }
    }
  }
}

TEST(FormLocalStiffness, ExactlySymmetricAndBlindToMemberDirection) {
  // A length whose powers round, so that symmetry is not an accident of exact
  // values.
  const Matrix6 forward = LocalStiffnessOf(*OneMember(0.3, 0.1, 2.9, 1.7, 2.1e5, 3.3e3));
  const Matrix6 reversed = LocalStiffnessOf(*OneMember(2.9, 1.7, 0.3, 0.1, 2.1e5, 3.3e3));
  for (int r = 1; r <= 6; ++r) {
    for (int q = 1; q <= 6; ++q) {
      // Comparing bytes also tells 0.0 from -0.0, which EXPECT_EQ would take as equal.
      EXPECT_EQ(std::memcmp(&forward(r, q), &forward(q, r), sizeof(double)), 0) << r << "," << q;
    }
  }
  EXPECT_EQ(std::memcmp(forward.data, reversed.data, sizeof forward.data), 0);
}

TEST(FormRotationMatrix, BlockDiagonalOfDirectionCosines) {
  struct Case {
    const char* name;
    double xj, yj;
    double c, s;
  };
  const Case cases[] = {{"horizontal, j to the right", 4.0, 0.0, 1.0, 0.0},
                        {"vertical, j above", 0.0, 4.0, 0.0, 1.0},
                        {"horizontal, j to the left", -4.0, 0.0, -1.0, 0.0},
                        {"inclined 3-4-5", 3.0, 4.0, 0.6, 0.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = OneMember(0.0, 0.0, c.xj, c.yj);
    Matrix6 t;
    // Filled with a value no case expects, so an entry the builder leaves unwritten, zeros
    // included, fails the test.
    for (double& entry : t.data) entry = 99.0;
    FormRotationMatrix(*s, 1, t);
    const double r[3][3] = {{c.c, c.s, 0.0}, {-c.s, c.c, 0.0}, {0.0, 0.0, 1.0}};
    for (int row = 1; row <= 6; ++row) {
      for (int col = 1; col <= 6; ++col) {
        // Indices 1 to 3 fall in block 0 and 4 to 6 in block 1: (5,4) expects r[1][0] = -s, while
        // (2,5) straddles the blocks and expects 0.
        const bool sameBlock = (row - 1) / 3 == (col - 1) / 3;
        const double expected = sameBlock ? r[(row - 1) % 3][(col - 1) % 3] : 0.0;
        EXPECT_EQ(t(row, col), expected) << "(" << row << "," << col << ")";
      }
    }
  }
}

TEST(FormFixedEndLoads, HalfTheLoadAtEachEndAndTheEndMoments) {
  struct Case {
    const char* name;
    double xi, yi, xj, yj;
    std::vector<double> q;
  };
  // The load acts along global y per unit of member length. For the 3-4-5 member, w = -1 splits
  // into -0.8 along it and -0.6 across it; with L = 5 the ends get -0.8 * 5/2 = -2 and -0.6 * 5/2
  // = -1.5, and the moment at i is -0.6 * 25/12 = -1.25.
  const Case cases[] = {
      {"horizontal, j to the right", 0, 0, 4, 0, {0, -2, -4.0 / 3, 0, -2, 4.0 / 3}},
      {"horizontal, j to the left", 4, 0, 0, 0, {0, 2, 4.0 / 3, 0, 2, -4.0 / 3}},
      {"inclined 3-4-5", 0, 0, 3, 4, {-2, -1.5, -1.25, -2, -1.5, 1.25}},
      {"vertical, j above", 0, 0, 0, 4, {-2, 0, 0, -2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = OneMember(c.xi, c.yi, c.xj, c.yj);
    Vector6 q;
    s->MemberUdl(1) = -1.0;
    FormFixedEndLoads(*s, 1, q);
    for (int p = 1; p <= 6; ++p) EXPECT_NEAR(q(p), c.q[p - 1], 1e-15) << "q" << p;
    // The two ends must agree exactly, with no tolerance.
    EXPECT_EQ(q(1), q(4));
    EXPECT_EQ(q(2), q(5));
    EXPECT_EQ(q(6), -q(3));
  }
}

}  // namespace
}  // namespace planeframe
