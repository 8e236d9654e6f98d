#include "analysis/invert_in_place.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#include <immintrin.h>
#endif

#include "model/model_store.h"

namespace planeframe {
namespace {

// The pivot threshold is a single-precision constant; its value,
// 9.99999997e-7, is also the threshold of the double-precision variant.
constexpr float PivotThreshold = 1.0e-6f;

template <typename PivotReal>
bool PivotFails(PivotReal p) {
  return std::isnan(p) || std::fabs(p) < static_cast<PivotReal>(PivotThreshold);
}

// Rows of a column, as half-open runs [start, end) in ascending order.
struct RowRuns {
  int count = 0;
  int start[MaxDofs];
  int end[MaxDofs];
  int Rows() const {
    int rows = 0;
    for (int r = 0; r < count; ++r) rows += end[r] - start[r];
    return rows;
  }
};

// The column kernels, over the rows i of the runs, each product and
// difference rounded on its own (never fused), the same in any lane width:
//   one pivot:   column[i] = column[i] - f[i] * e
//   two pivots:  column[i] = (column[i] - f[i] * e) - g[i] * e2
struct ColumnKernels {
  void (*onePivot)(double* column, const double* f, double e, const RowRuns& runs);
  void (*twoPivots)(double* column, const double* f, const double* g, double e, double e2,
                    const RowRuns& runs);
  // row[i] = column[from[i]], i = 0..n-1
  void (*gather)(const double* column, const int* from, int n, double* row);
};

#if defined(__GNUC__)
typedef double TwoLanes __attribute__((vector_size(16)));
typedef double FourLanes __attribute__((vector_size(32)));

// The vectors never cross a function boundary by value, so that the four-lane
// kernels built for AVX2 keep the ordinary calling convention.
template <typename Lanes>
__attribute__((always_inline)) inline void OnePivotInLanes(double* __restrict column,
                                                           const double* __restrict f, double e,
                                                           const Lanes& ev, int n) {
  constexpr int Width = sizeof(Lanes) / sizeof(double);
  int i = 0;
  for (; i + 4 * Width <= n; i += 4 * Width) {
    Lanes c0, c1, c2, c3, f0, f1, f2, f3;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + Width, sizeof c1);
    std::memcpy(&c2, column + i + 2 * Width, sizeof c2);
    std::memcpy(&c3, column + i + 3 * Width, sizeof c3);
    std::memcpy(&f0, f + i, sizeof f0);
    std::memcpy(&f1, f + i + Width, sizeof f1);
    std::memcpy(&f2, f + i + 2 * Width, sizeof f2);
    std::memcpy(&f3, f + i + 3 * Width, sizeof f3);
    c0 = c0 - f0 * ev;
    c1 = c1 - f1 * ev;
    c2 = c2 - f2 * ev;
    c3 = c3 - f3 * ev;
    std::memcpy(column + i, &c0, sizeof c0);
    std::memcpy(column + i + Width, &c1, sizeof c1);
    std::memcpy(column + i + 2 * Width, &c2, sizeof c2);
    std::memcpy(column + i + 3 * Width, &c3, sizeof c3);
  }
  if (i + 2 * Width <= n) {
    Lanes c0, c1, f0, f1;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + Width, sizeof c1);
    std::memcpy(&f0, f + i, sizeof f0);
    std::memcpy(&f1, f + i + Width, sizeof f1);
    c0 = c0 - f0 * ev;
    c1 = c1 - f1 * ev;
    std::memcpy(column + i, &c0, sizeof c0);
    std::memcpy(column + i + Width, &c1, sizeof c1);
    i += 2 * Width;
  }
  if (i + Width <= n) {
    Lanes c0, f0;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&f0, f + i, sizeof f0);
    c0 = c0 - f0 * ev;
    std::memcpy(column + i, &c0, sizeof c0);
    i += Width;
  }
  for (; i < n; ++i) column[i] = column[i] - f[i] * e;
}

template <typename Lanes>
__attribute__((always_inline)) inline void TwoPivotsInLanes(double* __restrict column,
                                                            const double* __restrict f,
                                                            const double* __restrict g, double e,
                                                            double e2, const Lanes& ev,
                                                            const Lanes& e2v, int n) {
  constexpr int Width = sizeof(Lanes) / sizeof(double);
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
  if (i + Width <= n) {
    Lanes c0, f0, g0;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&f0, f + i, sizeof f0);
    std::memcpy(&g0, g + i, sizeof g0);
    c0 = c0 - f0 * ev;
    c0 = c0 - g0 * e2v;
    std::memcpy(column + i, &c0, sizeof c0);
    i += Width;
  }
  for (; i < n; ++i) {
    const double once = column[i] - f[i] * e;
    column[i] = once - g[i] * e2;
  }
}

template <typename Lanes>
__attribute__((always_inline)) inline void Broadcast(double x, Lanes& v) {
  for (unsigned lane = 0; lane < sizeof(Lanes) / sizeof(double); ++lane) v[lane] = x;
}

template <typename Lanes>
__attribute__((always_inline)) inline void OnePivotOverRuns(double* column, const double* f,
                                                            double e, const RowRuns& runs) {
  Lanes ev;
  Broadcast(e, ev);
  for (int r = 0; r < runs.count; ++r) {
    const int s = runs.start[r];
    OnePivotInLanes<Lanes>(column + s, f + s, e, ev, runs.end[r] - s);
  }
}

template <typename Lanes>
__attribute__((always_inline)) inline void TwoPivotsOverRuns(double* column, const double* f,
                                                             const double* g, double e,
                                                             double e2, const RowRuns& runs) {
  Lanes ev, e2v;
  Broadcast(e, ev);
  Broadcast(e2, e2v);
  for (int r = 0; r < runs.count; ++r) {
    const int s = runs.start[r];
    TwoPivotsInLanes<Lanes>(column + s, f + s, g + s, e, e2, ev, e2v, runs.end[r] - s);
  }
}

void OnePivotBaseline(double* column, const double* f, double e, const RowRuns& runs) {
  OnePivotOverRuns<TwoLanes>(column, f, e, runs);
}
void TwoPivotsBaseline(double* column, const double* f, const double* g, double e, double e2,
                       const RowRuns& runs) {
  TwoPivotsOverRuns<TwoLanes>(column, f, g, e, e2, runs);
}
#else
void OnePivotBaseline(double* column, const double* f, double e, const RowRuns& runs) {
  for (int r = 0; r < runs.count; ++r) {
    for (int i = runs.start[r]; i < runs.end[r]; ++i) column[i] = column[i] - f[i] * e;
  }
}
void TwoPivotsBaseline(double* column, const double* f, const double* g, double e, double e2,
                       const RowRuns& runs) {
  for (int r = 0; r < runs.count; ++r) {
    for (int i = runs.start[r]; i < runs.end[r]; ++i) {
      const double once = column[i] - f[i] * e;
      column[i] = once - g[i] * e2;
    }
  }
}
#endif

void GatherBaseline(const double* column, const int* from, int n, double* row) {
  for (int i = 0; i < n; ++i) row[i] = column[from[i]];
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
// Four lanes where the processor has AVX2. The target enables no fused
// multiply-add, so every entry sees the same roundings as in two lanes. Not on
// Windows, where GCC cannot keep 32-byte stack slots aligned.
__attribute__((target("avx2"))) void OnePivotAvx2(double* column, const double* f, double e,
                                                  const RowRuns& runs) {
  OnePivotOverRuns<FourLanes>(column, f, e, runs);
}
__attribute__((target("avx2"))) void TwoPivotsAvx2(double* column, const double* f,
                                                   const double* g, double e, double e2,
                                                   const RowRuns& runs) {
  TwoPivotsOverRuns<FourLanes>(column, f, g, e, e2, runs);
}

__attribute__((target("avx2"))) void GatherAvx2(const double* column, const int* from, int n,
                                                double* row) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    _mm256_storeu_pd(row + i,
                     _mm256_mask_i32gather_pd(_mm256_setzero_pd(), column, indices, all, 8));
  }
  for (; i < n; ++i) row[i] = column[from[i]];
}

ColumnKernels ChooseColumnKernels() {
  if (__builtin_cpu_supports("avx2")) return {OnePivotAvx2, TwoPivotsAvx2, GatherAvx2};
  return {OnePivotBaseline, TwoPivotsBaseline, GatherBaseline};
}
#else
ColumnKernels ChooseColumnKernels() {
  return {OnePivotBaseline, TwoPivotsBaseline, GatherBaseline};
}
#endif

ColumnKernels WidestKernels = ChooseColumnKernels();
ColumnKernels ActiveKernels = WidestKernels;

}  // namespace

void UseWidestColumnKernels(bool widest) {
  ActiveKernels =
      widest ? WidestKernels : ColumnKernels{OnePivotBaseline, TwoPivotsBaseline, GatherBaseline};
}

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

// The rows whose multipliers are not zero are found in blocks of RunBlock
// rows from row 0, and runs cover whole blocks (the last one cut at n): the
// zero multipliers inside a block are updated with the others, which
// subtracts zeros and keeps the lanes full. Rows k and k + 1 may lie in the
// runs too: the kernels' values there are replaced.
constexpr int RunBlock = 4;
// Runs apart by at most RunGap rows join into one: updating the rows between
// costs less than starting another run.
constexpr int RunGap = 4 * RunBlock;

// Adds the rows b .. b + RunBlock - 1 to runs when f holds a non-zero there.
void AddBlock(bool nonZero, int b, RowRuns& runs) {
  if (!nonZero) return;
  if (runs.count > 0 && b - runs.end[runs.count - 1] <= RunGap) {
    runs.end[runs.count - 1] = b + RunBlock;
  } else {
    runs.start[runs.count] = b;
    runs.end[runs.count] = b + RunBlock;
    ++runs.count;
  }
}

// The multipliers f[i] = column[i] rounded to PivotReal, i = 0..n-1, and,
// with FindRuns, the runs of the rows where they are not zero; the column
// then takes its values once its step is done, column[i] = -(f[i] * scale).
// Returns false, with runs unspecified, when some multiplier is not finite:
// poison turns NaN, as an infinity or NaN times 0.0 is NaN. (Two
// single-precision multipliers never overflow their double sum; two huge
// double ones may, and then merely send the step to the full update.)
template <typename PivotReal, bool FindRuns>
bool TakeMultipliers(double* column, int n, double scale, double* f, RowRuns& runs) {
  runs.count = 0;
  int b = 0;
#if defined(__GNUC__)
  typedef long long TwoMasks __attribute__((vector_size(16)));
  typedef float TwoFloats __attribute__((vector_size(8)));
  const TwoLanes zero = {0.0, 0.0};
  const TwoLanes scales = {scale, scale};
  TwoLanes poison = zero;
  for (; b + RunBlock <= n; b += RunBlock) {
    TwoLanes f0, f1;
    std::memcpy(&f0, column + b, sizeof f0);
    std::memcpy(&f1, column + b + 2, sizeof f1);
    if constexpr (sizeof(PivotReal) == sizeof(float)) {
      f0 = __builtin_convertvector(__builtin_convertvector(f0, TwoFloats), TwoLanes);
      f1 = __builtin_convertvector(__builtin_convertvector(f1, TwoFloats), TwoLanes);
    }
    std::memcpy(f + b, &f0, sizeof f0);
    std::memcpy(f + b + 2, &f1, sizeof f1);
    const TwoLanes c0 = -(f0 * scales);
    const TwoLanes c1 = -(f1 * scales);
    std::memcpy(column + b, &c0, sizeof c0);
    std::memcpy(column + b + 2, &c1, sizeof c1);
    if constexpr (FindRuns) {
      poison = poison + (f0 + f1) * zero;
      const TwoMasks nonZero = (f0 != zero) | (f1 != zero);
      AddBlock((nonZero[0] | nonZero[1]) != 0, b, runs);
    }
  }
  bool finite = poison[0] == 0.0 && poison[1] == 0.0;
#else
  bool finite = true;
#endif
  for (; b < n; b += RunBlock) {
    bool nonZero = false;
    for (int i = b; i < b + RunBlock && i < n; ++i) {
      f[i] = static_cast<PivotReal>(column[i]);
      column[i] = -(f[i] * scale);
      finite = finite && std::isfinite(f[i]);
      nonZero = nonZero || f[i] != 0.0;
    }
    if constexpr (FindRuns) AddBlock(nonZero, b, runs);
  }
  if (runs.count > 0 && runs.end[runs.count - 1] > n) runs.end[runs.count - 1] = n;
  return finite;
}

// The runs that cover the rows of x or y.
void UniteRowRuns(const RowRuns& x, const RowRuns& y, RowRuns& both) {
  both.count = 0;
  int i = 0;
  int j = 0;
  while (i < x.count || j < y.count) {
    const bool fromX = j == y.count || (i < x.count && x.start[i] <= y.start[j]);
    const int start = fromX ? x.start[i] : y.start[j];
    const int end = fromX ? x.end[i++] : y.end[j++];
    if (both.count > 0 && start <= both.end[both.count - 1] + RunGap) {
      if (end > both.end[both.count - 1]) both.end[both.count - 1] = end;
    } else {
      both.start[both.count] = start;
      both.end[both.count] = end;
      ++both.count;
    }
  }
}

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Rows that no entry couples, directly or through other rows, form systems
// of their own: along a straight beam, for instance, the axial freedoms and
// the bending ones. An update never mixes them unless an infinity or NaN
// multiplies a zero, and then the step is done in full anyway; and any order
// of the rows in memory gives the same bits. So each group's rows are stored
// together meanwhile, which makes their multipliers one run instead of many
// short ones.
//
// Fills place[i], the array row of block row i, with the groups of coupled
// rows one after the other, in the order of their first rows, each in
// ascending order. Returns false, leaving place as it is, when all rows form
// one group. The couplings are read from the lower triangle only, which for a
// symmetric pattern holds them all; for any other pattern the grouping is
// merely less apt.
bool GroupRowsByCoupling(const double* a, long leadingDimension, int n, int* place) {
  int parent[MaxDofs];
  for (int i = 0; i < n; ++i) parent[i] = i;
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  int groups = n;
  for (int j = 0; j < n && groups > 1; ++j) {
    const double* c = a + leadingDimension * j;
    for (int i = j + 1; i < n; ++i) {
      if (i + 4 <= n && ((Bits(c[i]) | Bits(c[i + 1]) | Bits(c[i + 2]) | Bits(c[i + 3])) << 1) == 0) {
        i += 3;
        continue;
      }
      if ((Bits(c[i]) << 1) == 0) continue;
      const int x = root(i);
      const int y = root(j);
      if (x == y) continue;
      parent[x < y ? y : x] = x < y ? x : y;  // the smaller row leads
      --groups;
    }
  }
  if (groups <= 1) return false;
  int size[MaxDofs] = {};
  for (int i = 0; i < n; ++i) ++size[root(i)];
  int next[MaxDofs];
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (root(i) == i) {
      next[i] = start;
      start += size[i];
    }
  }
  for (int i = 0; i < n; ++i) place[i] = next[root(i)]++;
  return true;
}

// Row i of every column of the block becomes its row from[i].
void GatherRows(const ColumnKernels& kernels, double* a, long leadingDimension, int n,
                const int* from) {
  double row[MaxDofs];
  for (int j = 0; j < n; ++j) {
    double* c = a + leadingDimension * j;
    kernels.gather(c, from, n, row);
    std::memcpy(c, row, sizeof(double) * n);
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
