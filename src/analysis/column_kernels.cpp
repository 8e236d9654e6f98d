/*
 * Subtracts multiples of one or two columns from another over runs of rows, and gathers scattered
 * entries into a row. With GNU compilers the pivot arithmetic is written once in templates over
 * the vector type, which the baseline and AVX2 entries instantiate with two or four doubles; other
 * compilers get plain loops. ChooseColumnKernels hands out one set as function pointers. Every
 * path must do the same multiplications and subtractions per row in the same order, or the results
 * would depend on the processor.
 */
#include "analysis/column_kernels.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#include <immintrin.h>
#endif

namespace planeframe {
namespace {

#if defined(__GNUC__)
typedef double TwoLanes __attribute__((vector_size(16)));
typedef double FourLanes __attribute__((vector_size(32)));

// The vectors never cross a function boundary by value, so that the four-lane
// kernels built for AVX2 keep the ordinary calling convention.
template <typename Lanes>
__attribute__((always_inline)) inline void OnePivotInLanes(double* __restrict column,
                                                           const double* __restrict f, double e,
                                                           const Lanes& ev, int n) {
  // Width is 2 or 4 doubles. The blocks shrink until the rows run out: with Width 4 and n = 31,
  // the loop takes 16 rows, the next two steps 8 and 4, and the scalar tail the last 3.
  constexpr int Width = sizeof(Lanes) / sizeof(double);
  int i = 0;
  for (; i + 4 * Width <= n; i += 4 * Width) {
    Lanes c0, c1, c2, c3, f0, f1, f2, f3;
    // memcpy loads without assuming alignment, which matters because a run may start at any row.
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
  // Fewer than 4 * Width rows are left here, so a single test for two vectors and then one for one
  // vector are enough; no loop is needed.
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
  // The tail uses the scalar e, which must equal every lane of ev.
  for (; i < n; ++i) column[i] = column[i] - f[i] * e;
}

// Gives the result of two one-pivot passes, f first and then g, but loads and stores each column
// entry only once. The column must not overlap f or g, as __restrict promises the compiler.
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
    // This starts from the already rounded result of the first subtraction. Summing f * e and g *
    // e2 beforehand would save nothing in safety of order and could change the last bits.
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
    // With column 10, f 2, e 3, g 1 and e2 4, once is 4 and the stored value 0.
    const double once = column[i] - f[i] * e;
    column[i] = once - g[i] * e2;
  }
}

template <typename Lanes>
__attribute__((always_inline)) inline void Broadcast(double x, Lanes& v) {
  // Writes through the reference, lane by lane, so no vector is returned by value.
  for (unsigned lane = 0; lane < sizeof(Lanes) / sizeof(double); ++lane) v[lane] = x;
}

// Shifts column and f by the same start, so that equal indices still mean the same row. A run [3,
// 10) becomes 7 rows from row 3; an empty run does nothing, and rows outside the runs are left
// untouched.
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
  // Both multipliers are spread over their lanes once, before the runs, as they are the same for
  // every row.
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
// Without GNU vector types the same arithmetic goes row by row.
void OnePivotBaseline(double* column, const double* f, double e, const RowRuns& runs) {
  for (int r = 0; r < runs.count; ++r) {
    for (int i = runs.start[r]; i < runs.end[r]; ++i) column[i] = column[i] - f[i] * e;
  }
}
void TwoPivotsBaseline(double* column, const double* f, const double* g, double e, double e2,
                       const RowRuns& runs) {
  for (int r = 0; r < runs.count; ++r) {
    for (int i = runs.start[r]; i < runs.end[r]; ++i) {
      // Two statements keep the order of the vector version: f's multiple goes first, then g's.
      const double once = column[i] - f[i] * e;
      column[i] = once - g[i] * e2;
    }
  }
}
#endif

// The indices in from may come in any order and may repeat. The row must not overlap column, since
// the AVX2 version reads four entries before it writes any.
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
    // Four 32-bit row numbers are loaded at once, again without assuming alignment.
    const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    // The gather loads a lane where the mask's sign bit is set; all bits are set here, so the zero
    // source never shows through. The scale of 8 turns row numbers into byte offsets of doubles.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    _mm256_storeu_pd(row + i,
                     _mm256_mask_i32gather_pd(_mm256_setzero_pd(), column, indices, all, 8));
  }
  for (; i < n; ++i) row[i] = column[from[i]];
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
// Taking these addresses is harmless on any processor, but calling through them needs AVX2, so
// HasAvx2 has to be asked first.
ColumnKernels Avx2Kernels() { return {OnePivotAvx2, TwoPivotsAvx2, GatherAvx2}; }
#else
bool HasAvx2() { return false; }
// Only lets ChooseColumnKernels compile unchanged; with HasAvx2 false it is not reached.
ColumnKernels Avx2Kernels() { return {OnePivotBaseline, TwoPivotsBaseline, GatherBaseline}; }
#endif


// Asked once: the processor does not change during a run.
const bool ProcessorHasAvx2 = HasAvx2();

}  // namespace

// Passing false for widest forces the baseline set even where AVX2 exists. The choice affects
// speed and not results, so callers may switch freely.
ColumnKernels ChooseColumnKernels(bool widest) {
  if (widest && ProcessorHasAvx2) return Avx2Kernels();
  return {OnePivotBaseline, TwoPivotsBaseline, GatherBaseline};
}

}  // namespace planeframe
