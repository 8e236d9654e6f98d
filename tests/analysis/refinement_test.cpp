// The accuracy guard on frames with one nearly rigid member: the displacements
// in double precision, refined, against the exact solution of the assembled
// equations K_ff d_f = P_f, computed here in quadruple precision.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "frame_models.h"

namespace planeframe {
namespace {

using Quad = __float128;

Quad Magnitude(Quad x) { return x < 0 ? -x : x; }

// Solves the leading n x n block of K x = P_f by Gaussian elimination with
// partial pivoting in quadruple precision (113-bit significands): for the
// conditions met here, below 1e17, x is accurate to better than 1e-16
// relative, far inside what rounding to eight decimals can show.
std::vector<Quad> SolveInQuadruplePrecision(const ModelStore& s) {
  const int n = s.FreeDofCount;
  std::vector<Quad> a(n * (n + 1));
  auto A = [&](int r, int c) -> Quad& { return a[r * (n + 1) + c]; };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) A(r, c) = s.GlobalStiffness(r + 1, c + 1);
    A(r, n) = s.LoadVector(s.FreeDofList(r + 1));
  }
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int r = k + 1; r < n; ++r) {
      if (Magnitude(A(r, k)) > Magnitude(A(pivot, k))) pivot = r;
    }
    for (int c = k; c <= n; ++c) std::swap(A(k, c), A(pivot, c));
    for (int r = k + 1; r < n; ++r) {
      const Quad m = A(r, k) / A(k, k);
      for (int c = k; c <= n; ++c) A(r, c) -= m * A(k, c);
    }
  }
  std::vector<Quad> x(n);
  for (int r = n - 1; r >= 0; --r) {
    Quad sum = A(r, n);
    for (int c = r + 1; c < n; ++c) sum -= A(r, c) * x[c];
    x[r] = sum / A(r, r);
  }
  return x;
}

// x in units of the eighth decimal, rounded to the nearest integer; tie is set
// when x lies within 1e-6 units of a half, where a rounding tie could go
// either way.
long long EighthDecimals(Quad x, bool& tie) {
  const Quad units = x * 100000000;
  const Quad whole = static_cast<Quad>(static_cast<long long>(units));  // toward zero
  Quad fraction = Magnitude(units - whole);
  tie = Magnitude(fraction - Quad(0.5)) < Quad(1e-6);
  long long rounded = static_cast<long long>(whole);
  if (fraction > Quad(0.5)) rounded += units < 0 ? -1 : 1;
  return rounded;
}

// A portal frame fixed at both feet: columns of `storeys` members of height
// h, a beam of `bays` members of length w, numbered from the left foot round
// to the right one. Every member has EA 1e6 and EI 1e3, but for member
// `rigid`, whose EI is 1e12 times that. Wind at the top of the left column, a
// uniform load on the beam.
void RigidMemberPortal(ModelStore& s, int storeys, int bays, double h, double w, int rigid) {
  int node = frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  for (int i = 1; i <= storeys; ++i) node = frames::AddNode(s, 0.0, h * i, 0, 0, 0);
  for (int i = 1; i <= bays; ++i) node = frames::AddNode(s, w * i, h * storeys, 0, 0, 0);
  for (int i = storeys - 1; i >= 0; --i) {
    node = frames::AddNode(s, w * bays, h * i, i == 0, i == 0, i == 0);
  }
  for (int n = 1; n < node; ++n) {
    frames::AddMember(s, n, n + 1, 1.0e6, s.MemberCount + 1 == rigid ? 1.0e15 : 1.0e3);
  }
  frames::SetNodalLoad(s, storeys + 1, 1, 1.5);
  for (int m = storeys + 1; m <= storeys + bays; ++m) frames::AddMemberLoad(s, m, -2.0);
}

// Frames whose single-precision solution is off by 3 % to 740 % and whose
// displacements, refined a fixed two steps, printed up to 10 units of the
// eighth decimal away from the exact ones.
TEST(AccuracyGuard, PrintsTheCorrectlyRoundedDisplacementsOfAFrameWithANearlyRigidMember) {
  struct Case {
    int storeys, bays;
    double h, w;
    int rigid;
  };
  const Case cases[] = {
      {3, 8, 1.0, 2.5, 7},   {3, 14, 1.0, 2.5, 16}, {5, 20, 1.0, 2.5, 10},
      {8, 20, 1.0, 1.5, 4},  {5, 20, 1.0, 2.5, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.storeys << " storeys, " << c.bays << " bays, rigid member "
                                      << c.rigid);
    auto store = std::make_unique<ModelStore>();
    ModelStore& s = *store;
    RigidMemberPortal(s, c.storeys, c.bays, c.h, c.w, c.rigid);
    frames::NumberAndAssemble(s);
    const SolveOutcome outcome =
        SolvePartitioned(s, s.Displacements, s.Reactions, frames::Workspace(), {});
    ASSERT_EQ(outcome.failedPosition, 0);
    ASSERT_TRUE(outcome.solvedInDoublePrecision);

    const std::vector<Quad> exact = SolveInQuadruplePrecision(s);
    for (int i = 1; i <= s.FreeDofCount; ++i) {
      bool tie = false;
      bool printedTie = false;
      const long long expected = EighthDecimals(exact[i - 1], tie);
      if (tie) continue;
      EXPECT_EQ(EighthDecimals(s.Displacements(s.FreeDofList(i)), printedTie), expected)
          << "free freedom " << i;
    }
  }
}

}  // namespace
}  // namespace planeframe
