#include "analysis/solve_partitioned.h"

#include "analysis/column_kernels.h"

#include <cmath>
#include <cstring>

namespace planeframe {
namespace {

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

// block = K_ff, column by column.
void CopyFreeBlock(const StiffnessMatrix& K, int F, StiffnessMatrix& block) {
  for (int j = 1; j <= F; ++j) std::memcpy(block.Column(j), K.Column(j), sizeof(double) * F);
}

// max|correction| / max|d| for a solution d and its correction, or NaN when
// either is not finite or d is zero.
double RelativeCorrection(const double* d, const double* correction, int n) {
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

// Refines d, a solution of K d = b in double precision, with residuals b - K d
// summed in twice the working precision (a double residual of an
// ill-conditioned system is mostly rounding noise, a compensated one is not)
// and corrections solve(residual) from the same double-precision inverse or
// factors. Each step shrinks the error by about the relative error of the
// solve; the steps go on while the correction shrinks (at most
// MaxRefinementSteps), and a correction that no longer shrinks, or whose
// result is not finite, is not taken: d is then as close to the exact
// solution of K d = b as its rounding allows.
//
// Returns the relative size of the correction that was not taken,
// max|correction| / max|d|, the estimated error of d, when the steps stopped
// on their own; 0.0 after a zero correction; NaN when a result was not
// finite or the steps were still shrinking the correction after
// MaxRefinementSteps, too slowly to reach the rounding of d.
constexpr int MaxRefinementSteps = 10;

template <typename Solve>
double RefineSolution(const StiffnessMatrix& K, const StiffnessPattern& pattern, int n,
                      const double* b, double* d, double* residual, double* correction,
                      const Solve& solve) {
  double previous = INFINITY;
  for (int step = 1; step <= MaxRefinementSteps; ++step) {
    SparseCompensatedResidual(K, pattern, n, b, d, residual);
    solve(residual, correction);
    double largest = 0.0;
    for (int i = 1; i <= n; ++i) {
      if (!std::isfinite(d[i] + correction[i])) return NAN;
      largest = std::fmax(largest, std::fabs(correction[i]));
    }
    if (!(largest < previous)) return RelativeCorrection(d, correction, n);
    for (int i = 1; i <= n; ++i) d[i] += correction[i];
    if (largest == 0.0) return 0.0;
    previous = largest;
  }
  return NAN;
}

// The freedom whose displacement the refinement found least certain.
int LeastCertainPosition(const double* correction, int F) {
  int position = 1;
  for (int i = 2; i <= F; ++i) {
    if (std::fabs(correction[i]) > std::fabs(correction[position])) position = i;
  }
  return position;
}

// Solves K_ff d_f = b in double precision by inverting K_ff whole and judges
// the unrefined solution by one step of refinement with a residual in double
// precision; returns the pivot at which the inversion failed, or the least
// certain freedom when that step finds the solution not accurate to
// ErrorLimit, and 0 when it stands, refined.
int SolveByInversion(const StiffnessMatrix& K, int F, const double* b, double* df,
                     SolveWorkspace& w, const SolveOptions& options) {
  CopyFreeBlock(K, F, w.FreeBlock);
  const int failed = InvertInPlace<double>(w.FreeBlock.data, MaxDofs, F, options.elimination);
  if (failed != 0) return failed;
  Multiply(w.FreeBlock, F, b, df);
  const double error = EstimateSolutionError(K, w.FreeBlock, F, b, df, w.Residual, w.Correction);
  if (!(error <= ErrorLimit)) return LeastCertainPosition(w.Correction, F);
  RefineSolution(K, w.Pattern, F, b, df, w.Residual, w.Correction,
                 [&](const double* r, double* c) { Multiply(w.FreeBlock, F, r, c); });
  return 0;
}

// Below this, the factorization's own one-step estimate (from a residual in
// double precision, as the inversion judges its solution) says that the
// inversion would have let its solution stand. The two estimates differ by
// the rounding noise of their residuals, by up to a few hundred times either
// way on frames with a nearly rigid member; this leaves four powers of ten
// below ErrorLimit.
inline constexpr double FactorizationScreen = 1.0e-4 * ErrorLimit;

// Solves K_ff d_f = b again in double precision for a guarded frame and
// refines d_f; returns the position at which the solution failed (a pivot,
// or the least certain freedom when even this solution is not accurate to
// ErrorLimit), 0 when it stands.
//
// A frame stands or fails, and fails at the freedom named, as it does when K_ff
// is inverted whole (SolveByInversion). Factoring K_ff within its envelope
// decides most frames at a fraction of that work: when the factors fail at a
// pivot, the inversion fails at the same pivot; when their one-step estimate
// is far below ErrorLimit and the refinement converges to within it, the
// inversion's solution stands and refines to the same displacements. Any
// other frame, one within reach of the limit, is inverted after all.
int SolveInDoublePrecision(const ModelStore& s, int F, const double* b, double* df,
                           SolveWorkspace& w, const SolveOptions& options) {
  const StiffnessMatrix& K = s.GlobalStiffness;
  const bool finite = FindStiffnessPattern(K, F, w.Pattern);
  // An infinite or NaN stiffness fills differently from what the envelope
  // shows: the inversion takes it as it always did.
  if (options.guardedSolve == GuardedSolve::Inversion || !finite) {
    return SolveByInversion(K, F, b, df, w, options);
  }
  CopyFreeBlock(K, F, w.FreeBlock);
  Envelope& envelope = w.FactorEnvelope;
  for (int k = 0; k < F; ++k) {
    const int count = w.Pattern.rowCount[k + 1];
    const int lastColumn = count > 0 ? w.Pattern.rowColumns[k][count - 1] - 1 : k;
    envelope.lastColumn[k] = lastColumn > k ? lastColumn : k;
    const int lastRow = w.Pattern.lastRowOfColumn[k + 1] - 1;
    envelope.lastRow[k] = lastRow > k ? lastRow : k;
  }
  const ColumnKernels kernels = ChooseColumnKernels(options.elimination.widestKernels);
  const int failed = FactorInPlace(w.FreeBlock.data, MaxDofs, F, envelope, kernels);
  if (failed != 0) return failed;
  auto solve = [&](const double* r, double* x) {
    SolveFactored(w.FreeBlock.data, MaxDofs, F, envelope, kernels, r, x);
  };
  solve(b, df);
  SparseResidual(K, w.Pattern, F, b, df, w.Residual);
  solve(w.Residual, w.Correction);
  if (RelativeCorrection(df, w.Correction, F) <= FactorizationScreen &&
      RefineSolution(K, w.Pattern, F, b, df, w.Residual, w.Correction, solve) <= ErrorLimit) {
    return 0;
  }
  return SolveByInversion(K, F, b, df, w, options);
}

}  // namespace

SolveOutcome SolvePartitioned(const ModelStore& s, DofReals& Displacements, DofReals& Reactions, SolveWorkspace& w, const SolveOptions& options) {
  const int N = 3 * s.NodeCount;
  const int F = s.FreeDofCount;
  const int R = s.FixedDofCount;
  const DofReals& P = s.LoadVector;
  double* t = w.Coupling;
  double* df = w.FreeDisplacements;
  double* pf = w.FreeLoads;
  double* r1 = w.ReactionFromFree;
  double* r2 = w.ReactionFromFixed;
  double* dr = w.FixedDisplacements;
  double* Q = w.ReactionTotal;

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

  CopyFreeBlock(s.GlobalStiffness, F, w.FreeBlock);
  const int stoppedAt = InvertInPlace(w.FreeBlock.data, MaxDofs, F, options.elimination);

  SolveOutcome outcome{};
  outcome.failedPosition = stoppedAt;

  double* b = w.RightHandSide;
  for (int j = 1; j <= F; ++j) b[j] = P(s.FreeDofList(j)) - t[j];
  Multiply(w.FreeBlock, F, b, df);

  // Single-precision pivots leave d_f accurate only to about 6e-8 times the
  // condition number of K_ff. When one refinement step says that this costs
  // more than ErrorLimit, d_f is solved again in full double precision.
  if (stoppedAt == 0 && F > 0) {
    const double error = EstimateSolutionError(s.GlobalStiffness, w.FreeBlock, F, b, df,
                                               w.Residual, w.Correction);
    if (std::isfinite(error)) outcome.singlePrecisionError = error;
    if (std::isfinite(error) && error > ErrorLimit) {
      outcome.solvedInDoublePrecision = true;
      outcome.failedPosition = SolveInDoublePrecision(s, F, b, df, w, options);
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
  return RelativeCorrection(d, correction, n);
}

}  // namespace planeframe
