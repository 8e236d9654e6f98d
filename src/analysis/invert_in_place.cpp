#include "analysis/invert_in_place.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "driver/model_store.h"

namespace planeframe {
namespace {

// The pivot threshold is a single-precision constant; its value,
// 9.99999997e-7, is also the threshold of the double-precision variant.
constexpr float PivotThreshold = 1.0e-6f;

template <typename PivotReal>
bool PivotFails(PivotReal p) {
  return std::isnan(p) || std::fabs(p) < static_cast<PivotReal>(PivotThreshold);
}

// The column kernels, for i = 0..n-1, each product and difference rounded on
// its own (never fused), the same in any lane width:
//   one pivot:   column[i] = column[i] - f[i] * e
//   two pivots:  column[i] = (column[i] - f[i] * e) - g[i] * e2
struct ColumnKernels {
  void (*onePivot)(double* column, const double* f, double e, int n);
  void (*twoPivots)(double* column, const double* f, const double* g, double e, double e2, int n);
};

#if defined(__GNUC__)
typedef double TwoLanes __attribute__((vector_size(16)));
typedef double FourLanes __attribute__((vector_size(32)));

// The vectors never cross a function boundary by value, so that the four-lane
// kernels built for AVX2 keep the ordinary calling convention.
template <typename Lanes>
__attribute__((always_inline)) inline void OnePivotInLanes(double* __restrict column,
                                                           const double* __restrict f, double e,
                                                           int n) {
  constexpr int Width = sizeof(Lanes) / sizeof(double);
  Lanes ev;
  for (int lane = 0; lane < Width; ++lane) ev[lane] = e;
  int i = 0;
  for (; i + 2 * Width <= n; i += 2 * Width) {
    Lanes c0, c1, f0, f1;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + Width, sizeof c1);
    std::memcpy(&f0, f + i, sizeof f0);
    std::memcpy(&f1, f + i + Width, sizeof f1);
    c0 = c0 - f0 * ev;
    c1 = c1 - f1 * ev;
    std::memcpy(column + i, &c0, sizeof c0);
    std::memcpy(column + i + Width, &c1, sizeof c1);
  }
  for (; i < n; ++i) column[i] = column[i] - f[i] * e;
}

template <typename Lanes>
__attribute__((always_inline)) inline void TwoPivotsInLanes(double* __restrict column,
                                                            const double* __restrict f,
                                                            const double* __restrict g, double e,
                                                            double e2, int n) {
  constexpr int Width = sizeof(Lanes) / sizeof(double);
  Lanes ev, e2v;
  for (int lane = 0; lane < Width; ++lane) {
    ev[lane] = e;
    e2v[lane] = e2;
  }
  int i = 0;
  for (; i + 2 * Width <= n; i += 2 * Width) {
    Lanes c0, c1, f0, f1, g0, g1;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + Width, sizeof c1);
    std::memcpy(&f0, f + i, sizeof f0);
    std::memcpy(&f1, f + i + Width, sizeof f1);
    std::memcpy(&g0, g + i, sizeof g0);
    std::memcpy(&g1, g + i + Width, sizeof g1);
    c0 = c0 - f0 * ev;
    c1 = c1 - f1 * ev;
    c0 = c0 - g0 * e2v;
    c1 = c1 - g1 * e2v;
    std::memcpy(column + i, &c0, sizeof c0);
    std::memcpy(column + i + Width, &c1, sizeof c1);
  }
  for (; i < n; ++i) {
    const double once = column[i] - f[i] * e;
    column[i] = once - g[i] * e2;
  }
}

void OnePivotBaseline(double* column, const double* f, double e, int n) {
  OnePivotInLanes<TwoLanes>(column, f, e, n);
}
void TwoPivotsBaseline(double* column, const double* f, const double* g, double e, double e2,
                       int n) {
  TwoPivotsInLanes<TwoLanes>(column, f, g, e, e2, n);
}
#else
void OnePivotBaseline(double* column, const double* f, double e, int n) {
  for (int i = 0; i < n; ++i) column[i] = column[i] - f[i] * e;
}
void TwoPivotsBaseline(double* column, const double* f, const double* g, double e, double e2,
                       int n) {
  for (int i = 0; i < n; ++i) {
    const double once = column[i] - f[i] * e;
    column[i] = once - g[i] * e2;
  }
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
// Four lanes where the processor has AVX2. The target enables no fused
// multiply-add, so every entry sees the same roundings as in two lanes. Not on
// Windows, where GCC cannot keep 32-byte stack slots aligned.
__attribute__((target("avx2"))) void OnePivotAvx2(double* column, const double* f, double e,
                                                  int n) {
  OnePivotInLanes<FourLanes>(column, f, e, n);
}
__attribute__((target("avx2"))) void TwoPivotsAvx2(double* column, const double* f,
                                                   const double* g, double e, double e2, int n) {
  TwoPivotsInLanes<FourLanes>(column, f, g, e, e2, n);
}

ColumnKernels ChooseColumnKernels() {
  if (__builtin_cpu_supports("avx2")) return {OnePivotAvx2, TwoPivotsAvx2};
  return {OnePivotBaseline, TwoPivotsBaseline};
}
#else
ColumnKernels ChooseColumnKernels() { return {OnePivotBaseline, TwoPivotsBaseline}; }
#endif

ColumnKernels WidestKernels = ChooseColumnKernels();
ColumnKernels ActiveKernels = WidestKernels;

}  // namespace

void UseWidestColumnKernels(bool widest) {
  ActiveKernels = widest ? WidestKernels : ColumnKernels{OnePivotBaseline, TwoPivotsBaseline};
}

// Within one pivot step every entry outside row k and column k receives
// exactly one update, a(i, j) - f(i) * a(k, j), from values the step has
// already finished: row k is divided before any other row is touched, and the
// multipliers f(i) are read from column k before column k is overwritten. So
// the step may run column by column down contiguous memory and still give
// every entry the bits of the row-by-row order.
//
// Two consecutive pivots k and k + 1 share one sweep over the columns, which
// halves the traffic through memory. Column k + 1 goes first through step k,
// which yields the second pivot and its multipliers g(i); every other column
// j then takes step k and, right after it, step k + 1, whose row entry is
// (a(k + 1, j) - f(k + 1) * a(k, j)) / p(k + 1). Rows k and k + 1, which the
// fused kernel treats like the others, are then given their own values.
//
// A stiffness matrix is sparse, and most of these updates subtract a product
// with an exact zero factor. When f(i) * e is a zero (one factor zero, the
// other finite), a - f(i) * e equals a in everything but, where a is a zero
// itself, the sign of that zero; so with SkipZeros the kernels run only over
// the runs of rows whose multipliers are not zero, and only for the columns
// whose row entries are not both zero. A step whose multipliers are not all
// finite, or a column whose row entries are not, is updated in full, so
// every infinity and NaN arises as in the literal loop.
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

// Rows whose multipliers (f, and g for a pair of pivots) are not zero, as
// half-open runs [start, end). Gaps shorter than RunGap join the runs around
// them: their updates subtract zeros, and one longer run keeps the lanes full.
constexpr int RunGap = 4;

struct RowRuns {
  int count = 0;
  int start[MaxDofs];
  int end[MaxDofs];
};

// Fills runs over the rows 0..n-1 where f or g (g may be null) is not zero.
// Returns false, with runs unspecified, when some multiplier is not finite.
bool FindRowRuns(const double* f, const double* g, int n, RowRuns& runs) {
  runs.count = 0;
  for (int i = 0; i < n; ++i) {
    const double fi = f[i];
    const double gi = g ? g[i] : 0.0;
    if (!std::isfinite(fi) || !std::isfinite(gi)) return false;
    if (fi == 0.0 && gi == 0.0) continue;
    if (runs.count > 0 && i - runs.end[runs.count - 1] < RunGap) {
      runs.end[runs.count - 1] = i + 1;
    } else {
      runs.start[runs.count] = i;
      runs.end[runs.count] = i + 1;
      ++runs.count;
    }
  }
  return true;
}

// The whole column as one run, for the steps that update in full.
void WholeColumn(int n, RowRuns& runs) {
  runs.count = n > 0 ? 1 : 0;
  runs.start[0] = 0;
  runs.end[0] = n;
}

void OnePivotOverRuns(const ColumnKernels& kernels, const RowRuns& runs, double* column,
                      const double* f, double e) {
  for (int r = 0; r < runs.count; ++r) {
    const int s = runs.start[r];
    kernels.onePivot(column + s, f + s, e, runs.end[r] - s);
  }
}

void TwoPivotsOverRuns(const ColumnKernels& kernels, const RowRuns& runs, double* column,
                       const double* f, const double* g, double e, double e2) {
  for (int r = 0; r < runs.count; ++r) {
    const int s = runs.start[r];
    kernels.twoPivots(column + s, f + s, g + s, e, e2, runs.end[r] - s);
  }
}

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
int Eliminate(double* a, int leadingDimension, int n) {
  const ColumnKernels kernels = ActiveKernels;
  double f[MaxDofs];
  double g[MaxDofs];
  RowRuns fRuns;     // rows of the non-zero f: step k alone
  RowRuns pairRuns;  // rows of the non-zero f or g: steps k and k + 1
  RowRuns whole;
  WholeColumn(n, whole);
  auto column = [=](int j) { return a + static_cast<long>(leadingDimension) * j; };
  // A column is skipped when its row entries are exact zeros, updated over
  // the runs when they are finite, and in full otherwise.
  auto skips = [](double e) { return SkipZeros && e == 0.0; };
  auto usesRuns = [](double e) { return SkipZeros && std::isfinite(e); };

  int k = 0;
  int stop = 0;
  while (k < n) {
    // Step k: divide row k, take the multipliers of column k.
    double* pivotColumn = column(k);
    const PivotReal p = static_cast<PivotReal>(pivotColumn[k]);
    if (PivotFails(p)) {
      stop = k + 1;
      break;
    }
    for (int j = 0; j < n; ++j) column(j)[k] = column(j)[k] / p;
    pivotColumn[k] = 1.0 / p;
    for (int i = 0; i < n; ++i) f[i] = static_cast<PivotReal>(pivotColumn[i]);
    const double diagonal = pivotColumn[k];
    f[k] = 0.0;  // row k takes its own values after the kernels
    const bool fFinite = SkipZeros && FindRowRuns(f, nullptr, n, fRuns);

    const int k2 = k + 1;
    bool pairs = false;
    PivotReal p2 = 0;
    if (k2 < n) {
      double* secondColumn = column(k2);
      const double e = secondColumn[k];
      if (!(fFinite && skips(e))) {
        OnePivotOverRuns(kernels, fFinite && usesRuns(e) ? fRuns : whole, secondColumn, f, e);
        secondColumn[k] = e;
      }
      p2 = static_cast<PivotReal>(secondColumn[k2]);
      pairs = !PivotFails(p2);
    }

    if (!pairs) {
      // Step k alone: the last pivot, or the one before a pivot that fails.
      for (int j = 0; j < n; ++j) {
        if (j == k || j == k2) continue;
        double* c = column(j);
        const double e = c[k];
        if (fFinite && skips(e)) continue;
        OnePivotOverRuns(kernels, fFinite && usesRuns(e) ? fRuns : whole, c, f, e);
        c[k] = e;
      }
      for (int i = 0; i < n; ++i) {
        if (i != k) pivotColumn[i] = -(f[i] * diagonal);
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
    for (int i = 0; i < n; ++i) g[i] = static_cast<PivotReal>(secondColumn[i]);
    g[k2] = 0.0;  // row k + 1 likewise
    const bool bothFinite = fFinite && FindRowRuns(f, g, n, pairRuns);
    for (int j = 0; j < n; ++j) {
      if (j == k || j == k2) continue;
      double* c = column(j);
      const double e = c[k];
      const double e2 = (c[k2] - f[k2] * e) / p2;
      if (bothFinite && skips(e) && skips(e2)) {
        // Nothing but zeros to subtract below; rows k and k + 1 as always.
      } else if (bothFinite && usesRuns(e) && usesRuns(e2)) {
        TwoPivotsOverRuns(kernels, pairRuns, c, f, g, e, e2);
      } else {
        kernels.twoPivots(c, f, g, e, e2, n);
      }
      c[k] = e - g[k] * e2;
      c[k2] = e2;
    }
    for (int i = 0; i < n; ++i) {
      if (i != k) pivotColumn[i] = -(f[i] * diagonal);
    }
    const double e2 = pivotColumn[k2] / p2;
    kernels.onePivot(pivotColumn, g, e2, n);
    pivotColumn[k2] = e2;
    const double secondDiagonal = 1.0 / p2;
    secondColumn[k2] = secondDiagonal;
    for (int i = 0; i < n; ++i) {
      if (i != k2) secondColumn[i] = -(g[i] * secondDiagonal);
    }
    k += 2;
  }
  if (SkipZeros && stop > 1) QuietNaNs(a, leadingDimension, n);
  return stop;
}

// A build compiled with PLANEFRAME_ELIMINATE_EVERY_ENTRY starts without the
// skipping, to count what it saves in a whole run.
#ifdef PLANEFRAME_ELIMINATE_EVERY_ENTRY
bool SkippingZeroUpdates = false;
#else
bool SkippingZeroUpdates = true;
#endif

}  // namespace

void SkipZeroUpdates(bool skip) { SkippingZeroUpdates = skip; }

template <typename PivotReal>
int InvertInPlace(double* a, int leadingDimension, int n) {
  return SkippingZeroUpdates ? Eliminate<PivotReal, true>(a, leadingDimension, n)
                             : Eliminate<PivotReal, false>(a, leadingDimension, n);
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

template int InvertInPlace<float>(double*, int, int);
template int InvertInPlace<double>(double*, int, int);
template int InvertInPlaceRowWise<float>(double*, int, int);
template int InvertInPlaceRowWise<double>(double*, int, int);

}  // namespace planeframe
