/*
 * Factors a matrix inside its envelope, then solves by forward and back substitution with the same
 * column kernel. FactorInPlace widens the envelope as fill appears, and SolveFactored takes its
 * row ranges from the result, so it needs a factorization that returned 0.
 */
#include "analysis/factor_envelope.h"

#include "analysis/pivot_threshold.h"

namespace planeframe {
namespace {

// An end not beyond start gives an empty run, as for the last pivot, which has no rows below.
RowRuns OneRun(int start, int end) {
  RowRuns runs;
  runs.count = end > start ? 1 : 0;
  runs.start[0] = start;
  runs.end[0] = end;
  return runs;
}

}  // namespace

int FactorInPlace(double* a, int leadingDimension, int n, Envelope& envelope,
                  const ColumnKernels& kernels) {
  const long lda = leadingDimension;
  int* lastRow = envelope.lastRow;
  int* lastColumn = envelope.lastColumn;
  int* firstRow = envelope.firstRow;
  for (int j = 0; j < n; ++j) firstRow[j] = j;
  for (int k = 0; k < n; ++k) {
    const double* pivotColumn = a + lda * k;
    const double p = pivotColumn[k];
    if (PivotFails(p)) return k + 1;
    const int bottom = lastRow[k];
    const RowRuns below = OneRun(k + 1, bottom + 1);
    // Only earlier pivots can widen row k, so lastColumn[k] is final here.
    for (int j = k + 1; j <= lastColumn[k]; ++j) {
      double* c = a + lda * j;
      const double e = c[k] / p;
      c[k] = e;
      if (e == 0.0) continue;
      // Still j means unset; k ascends, so the first non-zero entry met is the topmost.
      if (firstRow[j] == j) firstRow[j] = k;
      if (below.count == 0) continue;
      kernels.onePivot(c, pivotColumn, e, below);
      if (lastRow[j] < bottom) lastRow[j] = bottom;
    }
    // A row with a non-zero multiplier inherits row k's reach: if row k ends at column 7 and row i
    // at 5, row i now ends at 7.
    for (int i = k + 1; i <= bottom; ++i) {
      if (pivotColumn[i] != 0.0 && lastColumn[i] < lastColumn[k]) lastColumn[i] = lastColumn[k];
    }
  }
  return 0;
}

void SolveFactored(const double* a, int leadingDimension, int n, const Envelope& envelope,
                   const ColumnKernels& kernels, const double* b, double* x) {
  const long lda = leadingDimension;
  double* z = x + 1;  // from 0
  for (int i = 0; i < n; ++i) z[i] = b[i + 1];
  // L y = b, column by column: y(k) = z(k) / p(k), then z(i) -= l(i, k) y(k).
  for (int k = 0; k < n; ++k) {
    const double* column = a + lda * k;
    const double y = z[k] / column[k];
    z[k] = y;
    if (y != 0.0) kernels.onePivot(z, column, y, OneRun(k + 1, envelope.lastRow[k] + 1));
  }
  // U x = y, column by column from the last: x(j) is final, then
  // y(k) -= u(k, j) x(j) above it.
  for (int j = n - 1; j > 0; --j) {
    if (z[j] != 0.0) kernels.onePivot(z, a + lda * j, z[j], OneRun(envelope.firstRow[j], j));
  }
}

}  // namespace planeframe
