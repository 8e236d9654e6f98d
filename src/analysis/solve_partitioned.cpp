#include "analysis/solve_partitioned.h"

#include "analysis/invert_in_place.h"

#include <cmath>
#include <cstring>

namespace planeframe {
namespace {

// K_ff and then its inverse. Only the leading F x F block is used: inverting
// it as a block of order F touches exactly the entries, and stops at exactly
// the pivot, that an inversion of the whole zero-padded 300 x 300 array would
// give there, at a fraction of the work.
StiffnessMatrix FreeBlock;

// Work vectors: t = K_fr d_r, d_f, p_f, r1 = K_rf d_f, r2 = K_rr d_r (by
// position), the restrained displacements d_r, and Q by global freedom.
double Coupling[MaxDofs + 1];
double FreeDisplacements[MaxDofs + 1];
double FreeLoads[MaxDofs + 1];
double ReactionFromFree[MaxDofs + 1];
double ReactionFromFixed[MaxDofs + 1];
double FixedDisplacements[MaxDofs + 1];
double ReactionTotal[MaxDofs + 1];

// The right-hand side b = P_f - t, and the vectors of the refinement step.
double RightHandSide[MaxDofs + 1];
double Residual[MaxDofs + 1];
double Correction[MaxDofs + 1];

// sum[i] = sum[i] + column[i] * factor for i = 0..n-1, each product and sum
// rounded on its own, two entries at a time where the compiler offers lanes.
void AddMultiple(double* __restrict sum, const double* __restrict column, double factor, int n) {
  int i = 0;
#if defined(__GNUC__)
  typedef double TwoLanes __attribute__((vector_size(16)));
  const TwoLanes factors = {factor, factor};
  for (; i + 4 <= n; i += 4) {
    TwoLanes s0, s1, c0, c1;
    std::memcpy(&s0, sum + i, sizeof s0);
    std::memcpy(&s1, sum + i + 2, sizeof s1);
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + 2, sizeof c1);
    s0 = s0 + c0 * factors;
    s1 = s1 + c1 * factors;
    std::memcpy(sum + i, &s0, sizeof s0);
    std::memcpy(sum + i + 2, &s1, sizeof s1);
  }
#endif
  for (; i < n; ++i) sum[i] = sum[i] + column[i] * factor;
}

// d = matrix * b (the leading n x n block, vectors from index 1), the sum for
// each d(i) from 0.0 in ascending j, taken column by column down contiguous
// memory.
void Multiply(const StiffnessMatrix& matrix, int n, const double* b, double* d) {
  for (int i = 1; i <= n; ++i) d[i] = 0.0;
  for (int j = 1; j <= n; ++j) AddMultiple(d + 1, matrix.Column(j), b[j], n);
}

// FreeBlock = K_ff, column by column.
void CopyFreeBlock(const StiffnessMatrix& K, int F) {
  for (int j = 1; j <= F; ++j) std::memcpy(FreeBlock.Column(j), K.Column(j), sizeof(double) * F);
}

// Error-free transformations of a sum and of a product (Knuth's two-sum and
// Dekker's product, which needs no fused multiply-add): a + b = sum + error
// and a * b = product + error exactly.
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double z = sum - a;
  error = (a - (sum - z)) + (b - z);
}

void Split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

void TwoProduct(double a, double b, double& product, double& error) {
  product = a * b;
  double aHigh, aLow, bHigh, bLow;
  Split(a, aHigh, aLow);
  Split(b, bHigh, bLow);
  error = aLow * bLow - (((product - aHigh * bHigh) - aLow * bHigh) - aHigh * bLow);
}

// Refines d, a solution of K d = b from the double-precision inverse, with
// residuals b - K d summed in twice the working precision: a double
// residual of an ill-conditioned system is mostly rounding noise, a
// compensated one is not. Each step shrinks the error by about the relative
// error of the inverse; the steps go on while the correction shrinks (at
// most MaxRefinementSteps), and a correction that no longer shrinks, or
// whose result is not finite, is not taken: d is then as close to the exact
// solution of K d = b as its rounding allows.
constexpr int MaxRefinementSteps = 10;

void RefineSolution(const StiffnessMatrix& K, const StiffnessMatrix& inverse, int n,
                    const double* b, double* d, double* residual, double* correction) {
  double previous = INFINITY;
  for (int step = 1; step <= MaxRefinementSteps; ++step) {
    for (int i = 1; i <= n; ++i) {
      double sum = b[i];
      double compensation = 0.0;
      for (int j = 1; j <= n; ++j) {
        double product, productError, sumError;
        TwoProduct(-K(i, j), d[j], product, productError);
        TwoSum(sum, product, sum, sumError);
        compensation += productError + sumError;
      }
      residual[i] = sum + compensation;
    }
    Multiply(inverse, n, residual, correction);
    double largest = 0.0;
    for (int i = 1; i <= n; ++i) {
      if (!std::isfinite(d[i] + correction[i])) return;
      largest = std::fmax(largest, std::fabs(correction[i]));
    }
    if (!(largest < previous)) return;
    for (int i = 1; i <= n; ++i) d[i] += correction[i];
    if (largest == 0.0) return;
    previous = largest;
  }
}

// The freedom whose displacement the refinement found least certain.
int LeastCertainPosition(const double* correction, int F) {
  int position = 1;
  for (int i = 2; i <= F; ++i) {
    if (std::fabs(correction[i]) > std::fabs(correction[position])) position = i;
  }
  return position;
}

}  // namespace

SolveOutcome SolvePartitioned(const ModelStore& s, DofReals& Displacements, DofReals& Reactions) {
  const int N = 3 * s.NodeCount;
  const int F = s.FreeDofCount;
  const int R = s.FixedDofCount;
  const DofReals& P = s.LoadVector;
  double* t = Coupling;
  double* df = FreeDisplacements;
  double* pf = FreeLoads;
  double* r1 = ReactionFromFree;
  double* r2 = ReactionFromFixed;
  double* dr = FixedDisplacements;
  double* Q = ReactionTotal;

  for (int g = 1; g <= N; ++g) {
    Displacements(g) = 0.0;
    Q[g] = 0.0;
    Reactions(g) = 0.0;
  }
  // The supports do not move, but the terms in d_r are still formed: with an
  // infinite stiffness entry, infinity times 0.0 is NaN, not zero.
  for (int j = 1; j <= R; ++j) dr[j] = 0.0;

  // The sums below run column by column, down contiguous memory; each one
  // still starts at 0.0 and adds its terms in ascending j.
  for (int i = 1; i <= F; ++i) t[i] = 0.0;
  for (int j = 1; j <= R; ++j) {
    for (int i = 1; i <= F; ++i) t[i] += s.GlobalStiffness(i, F + j) * dr[j];
  }

  CopyFreeBlock(s.GlobalStiffness, F);
  const int stoppedAt = InvertInPlace(FreeBlock.data, MaxDofs, F);

  SolveOutcome outcome{};
  outcome.failedPosition = stoppedAt;

  double* b = RightHandSide;
  for (int j = 1; j <= F; ++j) b[j] = P(s.FreeDofList(j)) - t[j];
  Multiply(FreeBlock, F, b, df);

  // Single-precision pivots leave d_f accurate only to about 6e-8 times the
  // condition number of K_ff. When one refinement step says that this costs
  // more than ErrorLimit, d_f is solved again in full double precision.
  if (stoppedAt == 0 && F > 0) {
    const double error = EstimateSolutionError(s.GlobalStiffness, FreeBlock, F, b, df, Residual,
                                               Correction);
    if (std::isfinite(error)) outcome.singlePrecisionError = error;
    if (std::isfinite(error) && error > ErrorLimit) {
      outcome.solvedInDoublePrecision = true;
      CopyFreeBlock(s.GlobalStiffness, F);
      outcome.failedPosition = InvertInPlace<double>(FreeBlock.data, MaxDofs, F);
      if (outcome.failedPosition == 0) {
        Multiply(FreeBlock, F, b, df);
        const double doubleError = EstimateSolutionError(s.GlobalStiffness, FreeBlock, F, b, df,
                                                         Residual, Correction);
        if (!(doubleError <= ErrorLimit)) {
          outcome.failedPosition = LeastCertainPosition(Correction, F);
        } else {
          RefineSolution(s.GlobalStiffness, FreeBlock, F, b, df, Residual, Correction);
        }
      }
    }
  }
  for (int j = 1; j <= F; ++j) pf[j] = P(s.FreeDofList(j));

  for (int i = 1; i <= R; ++i) {
    r1[i] = 0.0;
    r2[i] = 0.0;
  }
  for (int j = 1; j <= F; ++j) {
    for (int i = 1; i <= R; ++i) r1[i] += s.GlobalStiffness(F + i, j) * df[j];
  }
  for (int j = 1; j <= R; ++j) {
    for (int i = 1; i <= R; ++i) r2[i] += s.GlobalStiffness(F + i, F + j) * dr[j];
  }

  for (int j = 1; j <= F; ++j) {
    Q[s.FreeDofList(j)] = pf[j];
    Displacements(s.FreeDofList(j)) = df[j];
  }
  for (int i = 1; i <= R; ++i) {
    Q[s.FixedDofList(i)] = r1[i] + r2[i];
    Displacements(s.FixedDofList(i)) = dr[i];
  }
  for (int g = 1; g <= N; ++g) Reactions(g) = Q[g] - P(g);
  return outcome;
}

double EstimateSolutionError(const StiffnessMatrix& K, const StiffnessMatrix& inverse, int n,
                             const double* b, const double* d, double* residual,
                             double* correction) {
  // residual(i) = b(i) - sum over j of K(i, j) d(j)
  Multiply(K, n, d, residual);
  for (int i = 1; i <= n; ++i) residual[i] = b[i] - residual[i];
  Multiply(inverse, n, residual, correction);

  double largestCorrection = 0.0;
  double largestDisplacement = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (!std::isfinite(d[i]) || !std::isfinite(correction[i])) return NAN;
    largestCorrection = std::fmax(largestCorrection, std::fabs(correction[i]));
    largestDisplacement = std::fmax(largestDisplacement, std::fabs(d[i]));
  }
  if (largestDisplacement == 0.0) return NAN;
  return largestCorrection / largestDisplacement;
}

}  // namespace planeframe
