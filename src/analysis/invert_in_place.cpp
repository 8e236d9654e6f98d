#include "analysis/invert_in_place.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/column_kernels.h"
#include "analysis/pivot_threshold.h"
#include "analysis/row_grouping.h"
#include "analysis/row_runs.h"
#include "model/model_store.h"

namespace planeframe {

// Within one pivot step every entry outside row k and column k receives
// exactly one update, a(i, j) - f(i) * a(k, j), from values the step has
// already finished: the multipliers f(i) are read from column k before column
// k is overwritten, and each entry of row k is divided by the pivot before
// its column is updated. So the step may run column by column down
// contiguous memory and still give every entry the bits of the row-by-row
// order.
//
// Two consecutive pivots k and k + 1 share one sweep over the columns, which
// halves the traffic through memory. Column k + 1 goes first through step k,
// which yields the second pivot and its multipliers g(i); every other column
// j then takes step k and, right after it, step k + 1, whose row entry is
// (a(k + 1, j) - f(k + 1) * a(k, j)) / p(k + 1). Rows k and k + 1, which the
// kernels treat like the others, are then given their own values.
//
// A stiffness matrix is sparse, and most of these updates subtract a product
// with an exact zero factor. When f(i) * e is a zero (one factor zero, the
// other finite), a - f(i) * e equals a in everything but, where a is a zero
// itself, the sign of that zero. So with SkipZeros the kernels run only over
// the runs of rows whose multipliers are not zero, and only for the columns
// whose row entries are not zero: over the rows of f and those of g one after
// the other where these differ much, or over their union in one pass. A pair
// of steps whose multipliers are not all finite, or a column whose row
// entries are not, is updated in full, so every infinity and NaN arises as
// in the literal loop.
//
// Why the sign of a zero never matters: the elimination divides only by
// pivots that passed the threshold, and a zero operand of a sum, difference,
// product or quotient changes only the sign of a zero result or, times an
// infinity or NaN, gives a NaN of either sign of zero alike; so a zero of the
// other sign yields the same bits everywhere except in zeros. The solution
// multiplies the inverse into sums that start at 0.0, which a zero term of
// either sign leaves as they are.
//
// A signalling NaN, which no arithmetic produces but a caller may hand in,
// leaves the literal loop quiet after the first pivot that passes; a skipped
// update leaves it as it is. Every later operation on it gives the bits of
// the quiet NaN, and on a failed pivot the block's NaNs are quieted, so no
// difference remains.
namespace {

// Sets the quiet bit of every NaN in the leading n x n block.
void QuietNaNs(double* a, long leadingDimension, int n) {
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double& x = a[i + leadingDimension * j];
      if (x != x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        bits |= std::uint64_t{1} << 51;
        std::memcpy(&x, &bits, sizeof bits);
      }
    }
  }
}

template <typename PivotReal, bool SkipZeros>
int Eliminate(double* a, int leadingDimension, int n, const ColumnKernels& kernels) {
  // Multipliers, with zeros after row n - 1 for the run finder's last block.
  double f[MaxDofs + RunBlock] = {};
  double g[MaxDofs + RunBlock] = {};
  RowRuns whole;
  whole.count = n > 0 ? 1 : 0;
  whole.start[0] = 0;
  whole.end[0] = n;
  RowRuns fRuns;     // rows of the non-zero f
  RowRuns gRuns;     // rows of the non-zero g
  RowRuns bothRuns;  // rows of the non-zero f or g
  auto column = [=](int j) { return a + static_cast<long>(leadingDimension) * j; };
  // Row i of the block is kept in row place[i] of the array meanwhile.
  int place[MaxDofs];
  int rowAt[MaxDofs];
  for (int i = 0; i < n; ++i) place[i] = rowAt[i] = i;
  const bool grouped = SkipZeros && GroupRowsByCoupling(a, leadingDimension, n, place);
  if (grouped) {
    for (int i = 0; i < n; ++i) rowAt[place[i]] = i;
    GatherRows(kernels, a, leadingDimension, n, rowAt);
  }

  int k = 0;
  int stop = 0;
  while (k < n) {
    // Step k: the multipliers of column k. Row k is divided by the pivot
    // column by column as the sweep reaches it.
    double* pivotColumn = column(k);
    const int rk = place[k];
    const PivotReal p = static_cast<PivotReal>(pivotColumn[rk]);
    if (PivotFails(p)) {
      stop = k + 1;
      break;
    }
    // The pivot column takes its final values at once: no other column's
    // update reads it.
    const double diagonal = 1.0 / p;
    const bool fSparse =
        TakeMultipliers<PivotReal, SkipZeros>(pivotColumn, n, diagonal, f, fRuns) && SkipZeros;
    pivotColumn[rk] = diagonal;
    f[rk] = 0.0;  // row k takes its own values after the kernels

    const int k2 = k + 1;
    const int rk2 = k2 < n ? place[k2] : 0;
    bool pairs = false;
    PivotReal p2 = 0;
    if (k2 < n) {
      double* secondColumn = column(k2);
      const double e = secondColumn[rk] / p;
      if (!(fSparse && e == 0.0)) {
        kernels.onePivot(secondColumn, f, e, fSparse && std::isfinite(e) ? fRuns : whole);
      }
      secondColumn[rk] = e;
      p2 = static_cast<PivotReal>(secondColumn[rk2]);
      pairs = !PivotFails(p2);
    }

    if (!pairs) {
      // Step k alone: the last pivot, or the one before a pivot that fails.
      for (int j = 0; j < n; ++j) {
        if (j == k || j == k2) continue;
        double* c = column(j);
        const double e = c[rk] / p;
        if (!(fSparse && e == 0.0)) {
          kernels.onePivot(c, f, e, fSparse && std::isfinite(e) ? fRuns : whole);
        }
        c[rk] = e;
      }
      if (k2 < n) {
        stop = k2 + 1;
        break;
      }
      k = k2;
      continue;
    }

    // Steps k and k + 1 together.
    double* secondColumn = column(k2);
    const double secondDiagonal = 1.0 / p2;
    const bool sparse =
        TakeMultipliers<PivotReal, SkipZeros>(secondColumn, n, secondDiagonal, g, gRuns) &&
        fSparse;
    secondColumn[rk2] = secondDiagonal;
    g[rk2] = 0.0;  // row k + 1 likewise
    // One pass over the union costs about 1.3 passes over f or g alone.
    bool united = false;
    if (sparse) {
      UniteRowRuns(fRuns, gRuns, bothRuns);
      united = 4 * bothRuns.Rows() <= 3 * (fRuns.Rows() + gRuns.Rows());
    }
    const long rowGap = rk2 - rk;
    auto sweep = [&](double* c) __attribute__((always_inline)) {
      // Row entries that are both zero (of either sign) leave the column as
      // it is, rows k and k + 1 included, but for the signs of zeros.
      const double* entry = c + rk;
      if (sparse && ((Bits(entry[0]) | Bits(entry[rowGap])) << 1) == 0) return;
      const double e = entry[0] / p;
      const double e2 = (entry[rowGap] - f[rk2] * e) / p2;
      // x - x is 0.0 for a finite x and NaN for an infinity or NaN.
      if (!sparse || !((e - e) + (e2 - e2) == 0.0)) {
        kernels.twoPivots(c, f, g, e, e2, whole);
      } else if (e == 0.0) {
        if (e2 != 0.0) kernels.onePivot(c, g, e2, gRuns);
      } else if (e2 == 0.0) {
        kernels.onePivot(c, f, e, fRuns);
      } else if (united) {
        kernels.twoPivots(c, f, g, e, e2, bothRuns);
      } else {
        kernels.onePivot(c, f, e, fRuns);
        kernels.onePivot(c, g, e2, gRuns);
      }
      c[rk] = e - g[rk] * e2;
      c[rk2] = e2;
    };
    for (double* c = a; c != pivotColumn; c += leadingDimension) sweep(c);
    for (double* c = column(k + 2), *end = column(n); c != end; c += leadingDimension) sweep(c);
    const double e2 = pivotColumn[rk2] / p2;
    if (!(sparse && e2 == 0.0)) {
      kernels.onePivot(pivotColumn, g, e2, sparse && std::isfinite(e2) ? gRuns : whole);
    }
    pivotColumn[rk2] = e2;
    k += 2;
  }
  if (grouped) GatherRows(kernels, a, leadingDimension, n, place);
  if (SkipZeros && stop > 1) QuietNaNs(a, leadingDimension, n);
  return stop;
}

}  // namespace

template <typename PivotReal>
int InvertInPlace(double* a, int leadingDimension, int n, const EliminationOptions& options) {
  const ColumnKernels kernels = ChooseColumnKernels(options.widestKernels);
  return options.skipZeroUpdates ? Eliminate<PivotReal, true>(a, leadingDimension, n, kernels)
                                 : Eliminate<PivotReal, false>(a, leadingDimension, n, kernels);
}

template <typename PivotReal>
int InvertInPlaceRowWise(double* a, int leadingDimension, int n) {
  auto A = [=](int i, int j) -> double& {
    return a[(i - 1) + static_cast<long>(leadingDimension) * (j - 1)];
  };
  for (int k = 1; k <= n; ++k) {
    const PivotReal p = static_cast<PivotReal>(A(k, k));
    if (PivotFails(p)) return k;
    for (int j = 1; j <= n; ++j) A(k, j) = A(k, j) / p;
    A(k, k) = 1.0 / p;
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const PivotReal f = static_cast<PivotReal>(A(i, k));
      for (int j = 1; j <= n; ++j) A(i, j) = A(i, j) - f * A(k, j);
      A(i, k) = -(f * A(k, k));
    }
  }
  return 0;
}

template int InvertInPlace<float>(double*, int, int, const EliminationOptions&);
template int InvertInPlace<double>(double*, int, int, const EliminationOptions&);
template int InvertInPlaceRowWise<float>(double*, int, int);
template int InvertInPlaceRowWise<double>(double*, int, int);

}  // namespace planeframe
