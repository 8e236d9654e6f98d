// The double-precision solution of a guarded frame: K_ff factored in place
// within its envelope, without row or column exchanges, and solved by
// substitution. A frame's stiffness matrix fills in only between a row's
// first and last non-zeros, so this costs a fraction of an inversion.
#pragma once

#include "analysis/column_kernels.h"
#include "model/model_store.h"

namespace planeframe {

// Where the factors may hold non-zeros (rows and columns from 0): column k of
// L below its diagonal down to lastRow[k], row k of U right of its diagonal
// up to lastColumn[k], and column j of U above its diagonal from firstRow[j].
struct Envelope {
  int lastRow[MaxDofs];
  int lastColumn[MaxDofs];
  int firstRow[MaxDofs];
};

// Factors the leading n x n block of a (column by column, leading dimension
// leadingDimension) as L U, where L is lower triangular with the pivots on
// its diagonal and U unit upper triangular, stored in their places in a.
// lastRow and lastColumn of envelope must hold the last non-zero row of each
// column and column of each row on entry (k itself when there is none);
// the factorization widens them by its fill and sets firstRow.
//
// Step k forms every entry (i, j), i, j > k, as a(i, j) - a(i, k) * u(k, j)
// with u(k, j) = a(k, j) / p(k), just as Gauss-Jordan elimination with
// double-precision pivots does (InvertInPlace<double>), and the entries it
// skips would only subtract a zero product: so the pivots have the bits of
// that inversion's, but for the sign of a zero, and the factorization stops
// at the same pivot, k + 1, returned as the inversion returns it (0 when all
// passed).
int FactorInPlace(double* a, int leadingDimension, int n, Envelope& envelope,
                  const ColumnKernels& kernels);

// x = (L U)^-1 b from the factors of FactorInPlace, vectors from index 1; x
// may be b.
void SolveFactored(const double* a, int leadingDimension, int n, const Envelope& envelope,
                   const ColumnKernels& kernels, const double* b, double* x);

}  // namespace planeframe
