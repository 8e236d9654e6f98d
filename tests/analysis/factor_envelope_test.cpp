// The guarded solution's factorization within the envelope against the
// literal elimination it takes its entries from, and its substitution
// against the solution by the inverse.
#include "analysis/factor_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/invert_in_place.h"
#include "analysis/residuals.h"
#include "frame_models.h"
#include "same_inverse.h"

namespace planeframe {
namespace {

using FrameBuilder = void (*)(ModelStore&, int nodeCount, unsigned seed);

struct Case {
  const char* name;
  FrameBuilder build;
  int nodes;
  int zeroCross;  // row and column set to zero (1-based), so that its pivot fails; 0 none
};

// K_ff in a zeroed 300 x 300 array, with the envelope of its non-zeros.
std::vector<double> WorkArray(const ModelStore& s, int zeroCross, Envelope& envelope) {
  const int n = s.FreeDofCount;
  auto K = std::make_unique<StiffnessMatrix>(s.GlobalStiffness);
  for (int i = 1; zeroCross > 0 && i <= n; ++i) (*K)(i, zeroCross) = (*K)(zeroCross, i) = 0.0;
  std::vector<double> a(MaxDofs * MaxDofs, 0.0);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) a[(i - 1) + MaxDofs * (j - 1)] = (*K)(i, j);
  }
  auto pattern = std::make_unique<StiffnessPattern>();
  FindStiffnessPattern(*K, n, *pattern);
  for (int k = 0; k < n; ++k) {
    const int count = pattern->rowCount[k + 1];
    envelope.lastColumn[k] = std::max(k, count > 0 ? pattern->rowColumns[k][count - 1] - 1 : k);
    envelope.lastRow[k] = std::max(k, pattern->lastRowOfColumn[k + 1] - 1);
  }
  return a;
}

// Every step k over the whole trailing block, literally: u(k, j) = a(k, j) / p,
// a(i, j) -= a(i, k) * u(k, j).
int FactorLiterally(std::vector<double>& a, int n) {
  auto A = [&](int i, int j) -> double& { return a[i + MaxDofs * j]; };
  for (int k = 0; k < n; ++k) {
    const double p = A(k, k);
    if (std::isnan(p) || std::fabs(p) < static_cast<double>(1.0e-6f)) return k + 1;
    for (int j = k + 1; j < n; ++j) {
      A(k, j) = A(k, j) / p;
      for (int i = k + 1; i < n; ++i) A(i, j) = A(i, j) - A(i, k) * A(k, j);
    }
  }
  return 0;
}

TEST(FactorInPlace, StopsWhereTheDoublePrecisionInversionStopsAndKeepsTheLiteralFactors) {
  const Case cases[] = {
      {"beam line", frames::BuildBeamLine, 100, 0},   {"tree", frames::BuildTreeFrame, 100, 0},
      {"portal grid", frames::BuildPortalGrid, 100, 0}, {"tree, pivot 40 fails", frames::BuildTreeFrame, 60, 40},
      {"grid, last pivot fails", frames::BuildPortalGrid, 50, 120}, {"beam, pivot 1 fails", frames::BuildBeamLine, 20, 1},
  };
  for (const Case& c : cases) {
    for (const bool widest : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (widest ? ", widest kernels" : ", two lanes"));
      auto store = std::make_unique<ModelStore>();
      c.build(*store, c.nodes, 3);
      frames::NumberAndAssemble(*store);
      const int n = store->FreeDofCount;
      auto envelope = std::make_unique<Envelope>();
      std::vector<double> factored = WorkArray(*store, c.zeroCross, *envelope);
      std::vector<double> literal = factored;
      std::vector<double> inverted = factored;
      const int stop = FactorInPlace(factored.data(), MaxDofs, n, *envelope, ChooseColumnKernels(widest));
      EXPECT_EQ(stop, InvertInPlaceRowWise<double>(inverted.data(), MaxDofs, n));
      EXPECT_EQ(stop, c.zeroCross);
      EXPECT_EQ(FactorLiterally(literal, n), stop);
      if (stop != 0) continue;
      EXPECT_TRUE(SameInverse(literal.data(), factored.data(), MaxDofs, n));

      // The substitution solves K x = b as well as the inverse does.
      std::vector<double> b(n + 1), x(n + 1);
      for (int i = 1; i <= n; ++i) b[i] = std::sin(1.0 + i);
      SolveFactored(factored.data(), MaxDofs, n, *envelope, ChooseColumnKernels(widest), b.data(), x.data());
      double largest = 0.0;
      for (int i = 1; i <= n; ++i) largest = std::fmax(largest, std::fabs(x[i]));
      for (int i = 1; i <= n; ++i) {
        double viaInverse = 0.0;
        for (int j = 1; j <= n; ++j) viaInverse += inverted[(i - 1) + MaxDofs * (j - 1)] * b[j];
        EXPECT_NEAR(x[i], viaInverse, 1e-9 * largest) << "x(" << i << ")";
      }
    }
  }
}

}  // namespace
}  // namespace planeframe
