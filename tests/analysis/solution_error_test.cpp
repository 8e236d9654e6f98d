#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/invert_in_place.h"
#include "analysis/solve_partitioned.h"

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

}  // namespace
}  // namespace planeframe
