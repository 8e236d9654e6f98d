#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "analysis/invert_in_place.h"
#include "analysis/residuals.h"
#include "analysis/solve_partitioned.h"
#include "frame_models.h"

namespace planeframe {
namespace {

// K d = b with a known solution x: the estimate of the error of a perturbed
// d is its true relative error, max|x - d| / max|d|.
TEST(EstimateSolutionError, MatchesTheTrueErrorOfAPerturbedSolution) {
  auto K = std::make_unique<StiffnessMatrix>();
  auto inverse = std::make_unique<StiffnessMatrix>();
  const double entries[3][3] = {{4.0, 1.0, 0.0}, {1.0, 3.0, 1.0}, {0.0, 1.0, 2.0}};
  const double x[4] = {0.0, 1.0, -2.0, 3.0};
  double b[4] = {};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      (*K)(i, j) = entries[i - 1][j - 1];
      (*inverse)(i, j) = entries[i - 1][j - 1];
      b[i] += entries[i - 1][j - 1] * x[j];
    }
  }
  ASSERT_EQ(InvertInPlace<double>(inverse->data, MaxDofs, 3), 0);

  const double perturbations[][3] = {{1e-4, -2e-4, 5e-5}, {0.0, 0.0, 0.3}, {-1e-9, 0.0, 0.0}};
  for (const auto& p : perturbations) {
    double d[4] = {0.0, x[1] + p[0], x[2] + p[1], x[3] + p[2]};
    double residual[4];
    double correction[4];
    const double estimate = EstimateSolutionError(*K, *inverse, 3, b, d, residual, correction);
    double largestError = 0.0;
    double largestD = 0.0;
    for (int i = 1; i <= 3; ++i) {
      largestError = std::fmax(largestError, std::fabs(x[i] - d[i]));
      largestD = std::fmax(largestD, std::fabs(d[i]));
    }
    EXPECT_NEAR(estimate, largestError / largestD, 1e-6 * largestError / largestD);
  }
}

TEST(EstimateSolutionError, IsNotFiniteForAZeroOrNonFiniteSolution) {
  auto K = std::make_unique<StiffnessMatrix>();
  (*K)(1, 1) = 2.0;
  auto inverse = std::make_unique<StiffnessMatrix>();
  (*inverse)(1, 1) = 0.5;
  double b[2] = {0.0, 0.0};
  double residual[2];
  double correction[2];
  double zero[2] = {0.0, 0.0};
  EXPECT_FALSE(std::isfinite(EstimateSolutionError(*K, *inverse, 1, b, zero, residual, correction)));
  double infinite[2] = {0.0, INFINITY};
  EXPECT_FALSE(
      std::isfinite(EstimateSolutionError(*K, *inverse, 1, b, infinite, residual, correction)));
}

// A slender cantilever along x, solved again in double precision, with its
// tip load given as -0.0 in x and y where zero is wanted.
void SlenderCantilever(ModelStore& s, double tipX) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  for (int n = 2; n <= 60; ++n) {
    frames::AddNode(s, 0.5 * (n - 1), 0.0, 0, 0, 0);
    frames::AddMember(s, n - 1, n, 2.0e7, 2.0e3);
  }
  frames::SetNodalLoad(s, 60, 1, tipX);
  frames::SetNodalLoad(s, 60, 2, -1.0);
  for (int n = 2; n < 60; n += 7) frames::SetNodalLoad(s, n, 1, -0.0);
}

// The residuals over the non-zeros of K against the literal ones over whole
// rows, bit for bit, where the sums could differ in the sign of a zero: b
// holds -0.0 in rows whose first entries are zeros (the compensated sum
// starts at b), K holds zeros of both signs and a row of zeros, d holds
// zeros of both signs and values of every scale.
TEST(SparseResiduals, GiveTheBitsOfTheSumsOverWholeRows) {
  using Builder = std::function<void(ModelStore&)>;
  const std::pair<const char*, Builder> frames[] = {
      {"slender cantilever", [](ModelStore& s) { SlenderCantilever(s, -0.0); }},
      {"tree", [](ModelStore& s) { frames::BuildTreeFrame(s, 100, 5); }},
      {"portal grid", [](ModelStore& s) { frames::BuildPortalGrid(s, 60, 6); }},
  };
  for (const auto& [name, build] : frames) {
    SCOPED_TRACE(name);
    auto store = std::make_unique<ModelStore>();
    ModelStore& s = *store;
    build(s);
    frames::NumberAndAssemble(s);
    const int n = s.FreeDofCount;
    // Zeros of the other sign in K, and a row and column of zeros at n / 2.
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        if (s.GlobalStiffness(i, j) == 0.0 && (i + j) % 3 == 0) s.GlobalStiffness(i, j) = -0.0;
        if (i == n / 2 || j == n / 2) s.GlobalStiffness(i, j) = (i + j) % 2 ? 0.0 : -0.0;
      }
    }
    auto pattern = std::make_unique<StiffnessPattern>();
    ASSERT_TRUE(FindStiffnessPattern(s.GlobalStiffness, n, *pattern));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<double> b(n + 1), d(n + 1);
      for (int i = 1; i <= n; ++i) {
        b[i] = (i + trial) % 4 == 0 ? -0.0 : std::ldexp(uniform(random), trial - 10);
        d[i] = (i + trial) % 5 == 0 ? ((i % 2) ? 0.0 : -0.0) : std::ldexp(uniform(random), i % 40 - 20);
      }
      std::vector<double> sparse(n + 1), whole(n + 1);
      SparseCompensatedResidual(s.GlobalStiffness, *pattern, n, b.data(), d.data(), sparse.data());
      CompensatedResidual(s.GlobalStiffness, n, b.data(), d.data(), whole.data());
      EXPECT_EQ(std::memcmp(sparse.data() + 1, whole.data() + 1, sizeof(double) * n), 0) << "compensated, trial " << trial;
      // The plain residual against K d summed over whole rows from 0.0.
      SparseResidual(s.GlobalStiffness, *pattern, n, b.data(), d.data(), sparse.data());
      for (int i = 1; i <= n; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) sum = sum + s.GlobalStiffness(i, j) * d[j];
        whole[i] = b[i] - sum;
      }
      EXPECT_EQ(std::memcmp(sparse.data() + 1, whole.data() + 1, sizeof(double) * n), 0) << "plain, trial " << trial;
    }
  }
}

// The sign of a zero load, which the compensated residual starts from,
// changes no bit of a guarded frame's results, nor its solution's course.
TEST(SparseResiduals, ZeroLoadsOfEitherSignGiveTheSameGuardedSolution) {
  std::unique_ptr<ModelStore> stores[2];
  SolveOutcome outcomes[2];
  for (int k = 0; k < 2; ++k) {
    stores[k] = std::make_unique<ModelStore>();
    SlenderCantilever(*stores[k], k == 0 ? 0.0 : -0.0);
    if (k == 0) {
      for (int g = 1; g <= MaxDofs; ++g) {
        if (stores[k]->LoadVector(g) == 0.0) stores[k]->LoadVector(g) = 0.0;
      }
    }
    frames::NumberAndAssemble(*stores[k]);
    outcomes[k] = SolvePartitioned(*stores[k], stores[k]->Displacements, stores[k]->Reactions,
                                   frames::Workspace(), {});
  }
  ASSERT_TRUE(outcomes[0].solvedInDoublePrecision);
  EXPECT_EQ(outcomes[0].failedPosition, 0);
  EXPECT_EQ(outcomes[1].failedPosition, 0);
  EXPECT_EQ(std::memcmp(&outcomes[0].singlePrecisionError, &outcomes[1].singlePrecisionError, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&stores[0]->Displacements, &stores[1]->Displacements, sizeof(DofReals)), 0);
}

}  // namespace
}  // namespace planeframe
