// The accuracy guard on frames with one nearly rigid member: the displacements
// in double precision, refined, against the exact solution of the assembled
// equations K_ff d_f = P_f, computed here in quadruple precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frame_models.h"
#include "textio/formatted_io.h"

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

// Frames that the accuracy guard solves again, generated in three families:
// slender chains (many short members, axial stiffness far above bending
// stiffness), portals with one nearly rigid member, and small frames whose
// sections span many orders of magnitude.
void SlenderChain(ModelStore& s, std::mt19937& random) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const int nodes = std::uniform_int_distribution<int>(20, MaxNodes)(random);
  const double length = uniform(0.2, 1.0);
  const double slope = uniform(-0.2, 0.2);
  const double ea = std::pow(10.0, uniform(6.0, 8.0));
  const double ei = std::pow(10.0, uniform(2.0, 4.0));
  const int roller = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? nodes / 2 : 0;
  for (int n = 1; n <= nodes; ++n) {
    frames::AddNode(s, length * (n - 1), slope * length * (n - 1), n == 1, n == 1 || n == roller, n == 1);
    if (n > 1) frames::AddMember(s, n - 1, n, ea * uniform(0.8, 1.2), ei * uniform(0.8, 1.2));
  }
  frames::SetNodalLoad(s, nodes, 2, uniform(-5.0, 5.0));
  frames::SetNodalLoad(s, nodes, 1, uniform(-1.0, 1.0));
  for (int m = 1; m <= s.MemberCount; m += 5) frames::AddMemberLoad(s, m, uniform(-1.0, 1.0));
}

void NearlyRigidPortal(ModelStore& s, std::mt19937& random) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const int storeys = std::uniform_int_distribution<int>(2, 8)(random);
  const int bays = std::uniform_int_distribution<int>(4, 30)(random);
  const int members = 2 * storeys + bays;
  RigidMemberPortal(s, storeys, bays, uniform(0.8, 3.0), uniform(1.0, 3.0),
                    std::uniform_int_distribution<int>(1, members)(random));
  // The rigid member's EI 10^9 to 10^13 times the others'.
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (s.MemberEI(m) > 1.0e4) s.MemberEI(m) = 1.0e3 * std::pow(10.0, uniform(9.0, 13.0));
  }
}

void MixedScales(ModelStore& s, std::mt19937& random) {
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int nodes = pick(4, 30);
  for (int n = 1; n <= nodes; ++n) {
    frames::AddNode(s, 2.0 * (n - 1) + uniform(0.0, 0.5), n % 2 * uniform(0.5, 3.0), n == 1,
                    n == 1 || pick(0, 5) == 0, n == 1);
  }
  auto section = [&]() { return std::pow(10.0, uniform(2.0, 9.0)); };
  for (int n = 2; n <= nodes; ++n) frames::AddMember(s, pick(std::max(1, n - 3), n - 1), n, section(), section() / 1e3);
  for (int extra = pick(0, 4); extra > 0; --extra) {
    const int i = pick(1, nodes);
    const int j = pick(1, nodes);
    if (i != j) frames::AddMember(s, std::min(i, j), std::max(i, j), section(), section() / 1e3);
  }
  for (int loads = pick(1, 5); loads > 0; --loads) frames::SetNodalLoad(s, pick(2, nodes), pick(1, 3), uniform(-5.0, 5.0));
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (pick(0, 2) == 0) frames::AddMemberLoad(s, m, uniform(-2.0, 2.0));
  }
}

// Everything a solution prints of a model, value by value, in the fields of
// the results file: displacements (F12.8), reactions (F12.4), member end
// forces (F8.2), each with its value from the exact solution of the
// assembled equations, in quadruple precision.
struct PrintedValue {
  std::string text;
  Quad exact;
};

std::string Printed(const Format& format, double value) {
  char field[64] = {};
  const OutputItem item(value);
  const int length = RenderRecord(format, {&item, 1}, field);
  return std::string(field, length);
}

std::vector<PrintedValue> PrintedResults(const ModelStore& s, const std::vector<Quad>& exactFree) {
  static constexpr Format DisplacementField = ParseFormat("F12.8");
  static constexpr Format ReactionField = ParseFormat("F12.4");
  static constexpr Format EndForceField = ParseFormat("F8.2");
  std::vector<Quad> exact(3 * s.NodeCount + 1, Quad(0));
  for (int i = 1; i <= s.FreeDofCount; ++i) exact[s.FreeDofList(i)] = exactFree[i - 1];
  std::vector<PrintedValue> values;
  for (int g = 1; g <= 3 * s.NodeCount; ++g) {
    values.push_back({Printed(DisplacementField, s.Displacements(g)), exact[g]});
  }
  for (int r = 1; r <= s.FixedDofCount; ++r) {
    Quad sum = 0;
    for (int j = 1; j <= s.FreeDofCount; ++j) {
      sum += Quad(s.GlobalStiffness(s.FreeDofCount + r, j)) * exact[s.FreeDofList(j)];
    }
    const int g = s.FixedDofList(r);
    values.push_back({Printed(ReactionField, s.Reactions(g)), sum - Quad(s.LoadVector(g))});
  }
  for (int m = 1; m <= s.MemberCount; ++m) {
    Matrix6 k, t;
    Vector6 q;
    FormLocalStiffness(s, m, k);
    FormRotationMatrix(s, m, t);
    FormFixedEndLoads(s, m, q);
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);
    const int ends[6] = {3 * i - 2, 3 * i - 1, 3 * i, 3 * j - 2, 3 * j - 1, 3 * j};
    Quad v[6];
    for (int p = 0; p < 6; ++p) {
      v[p] = 0;
      for (int r = 0; r < 6; ++r) v[p] += Quad(t(p + 1, r + 1)) * exact[ends[r]];
    }
    for (int p = 1; p <= 6; ++p) {
      Quad f = 0;
      for (int r = 0; r < 6; ++r) f += Quad(k(p, r + 1)) * v[r];
      values.push_back({Printed(EndForceField, s.MemberEndForces(p, m)), f - Quad(q(p))});
    }
  }
  return values;
}

Quad Distance(const std::string& text, Quad exact) {
  return Magnitude(Quad(std::strtod(text.c_str(), nullptr)) - exact);
}

// The double-precision solution of a guarded frame by factoring K_ff within
// its envelope against the inversion of the whole K_ff that it replaced, on
// 300 generated guarded frames: the same estimate of the single-precision
// error; the same frames refused, at the same freedom; every frame solved
// prints the same values, or else values nearer the exact solution.
TEST(AccuracyGuard, FactoringPrintsWhatInvertingPrintedOrNearerTheExactSolution) {
  using Family = void (*)(ModelStore&, std::mt19937&);
  const std::pair<const char*, Family> families[] = {
      {"slender chain", SlenderChain}, {"nearly rigid member", NearlyRigidPortal}, {"mixed scales", MixedScales}};
  int guarded = 0;
  int refused = 0;
  int differing = 0;
  for (const auto& [name, build] : families) {
    int guardedInFamily = 0;
    for (unsigned seed = 1; seed <= 400 && guardedInFamily < 100; ++seed) {
      SCOPED_TRACE(::testing::Message() << name << ", seed " << seed);
      std::unique_ptr<ModelStore> stores[2];
      SolveOutcome outcomes[2];
      const GuardedSolve ways[2] = {GuardedSolve::Inversion, GuardedSolve::Factorization};
      for (int w = 0; w < 2; ++w) {
        stores[w] = std::make_unique<ModelStore>();
        std::mt19937 random(seed);
        build(*stores[w], random);
        frames::NumberAndAssemble(*stores[w]);
        outcomes[w] = SolvePartitioned(*stores[w], stores[w]->Displacements, stores[w]->Reactions,
                                       frames::Workspace(), {.elimination = {}, .guardedSolve = ways[w]});
        ComputeMemberEndForces(*stores[w], stores[w]->MemberEndForces);
      }
      const SolveOutcome& before = outcomes[0];
      const SolveOutcome& after = outcomes[1];
      ASSERT_EQ(before.solvedInDoublePrecision, after.solvedInDoublePrecision);
      ASSERT_EQ(std::memcmp(&before.singlePrecisionError, &after.singlePrecisionError, sizeof(double)), 0);
      if (!after.solvedInDoublePrecision) continue;
      ++guarded;
      ++guardedInFamily;
      ASSERT_EQ(before.failedPosition, after.failedPosition);
      if (after.failedPosition != 0) {
        ++refused;
        continue;
      }
      const std::vector<Quad> exact = SolveInQuadruplePrecision(*stores[1]);
      const std::vector<PrintedValue> inverted = PrintedResults(*stores[0], exact);
      const std::vector<PrintedValue> factored = PrintedResults(*stores[1], exact);
      for (std::size_t v = 0; v < factored.size(); ++v) {
        if (inverted[v].text == factored[v].text) continue;
        ++differing;
        EXPECT_LE(Distance(factored[v].text, factored[v].exact), Distance(inverted[v].text, inverted[v].exact))
            << "value " << v << ": inverted " << inverted[v].text << ", factored " << factored[v].text;
      }
    }
    EXPECT_GE(guardedInFamily, 50) << name;
  }
  std::printf("guarded frames %d, refused %d, printed values that differ %d\n", guarded, refused, differing);
}

}  // namespace
}  // namespace planeframe
