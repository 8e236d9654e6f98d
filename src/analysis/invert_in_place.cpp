#include "analysis/invert_in_place.h"

#include <cmath>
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

// column[i] = column[i] - multipliers[i] * pivotRowEntry for i = 0..n-1: one
// multiply and one subtract per entry, never fused, in any lane width.
using ColumnUpdate = void (*)(double* column, const double* multipliers, double pivotRowEntry,
                              int n);

#if defined(__GNUC__)
typedef double TwoLanes __attribute__((vector_size(16)));
typedef double FourLanes __attribute__((vector_size(32)));

template <typename Lanes>
__attribute__((always_inline)) inline void UpdateColumnInLanes(double* __restrict column,
                                                               const double* __restrict multipliers,
                                                               double pivotRowEntry, int n) {
  constexpr int Width = sizeof(Lanes) / sizeof(double);
  Lanes entry;
  for (int lane = 0; lane < Width; ++lane) entry[lane] = pivotRowEntry;
  int i = 0;
  for (; i + 2 * Width <= n; i += 2 * Width) {
    Lanes c0, c1, f0, f1;
    std::memcpy(&c0, column + i, sizeof c0);
    std::memcpy(&c1, column + i + Width, sizeof c1);
    std::memcpy(&f0, multipliers + i, sizeof f0);
    std::memcpy(&f1, multipliers + i + Width, sizeof f1);
    c0 = c0 - f0 * entry;
    c1 = c1 - f1 * entry;
    std::memcpy(column + i, &c0, sizeof c0);
    std::memcpy(column + i + Width, &c1, sizeof c1);
  }
  for (; i < n; ++i) column[i] = column[i] - multipliers[i] * pivotRowEntry;
}

void UpdateColumnBaseline(double* column, const double* multipliers, double pivotRowEntry, int n) {
  UpdateColumnInLanes<TwoLanes>(column, multipliers, pivotRowEntry, n);
}
#else
void UpdateColumnBaseline(double* column, const double* multipliers, double pivotRowEntry, int n) {
  for (int i = 0; i < n; ++i) column[i] = column[i] - multipliers[i] * pivotRowEntry;
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Four lanes where the processor has AVX2. The target enables no fused
// multiply-add, so every entry sees the same two roundings as in two lanes.
__attribute__((target("avx2"))) void UpdateColumnAvx2(double* column, const double* multipliers,
                                                      double pivotRowEntry, int n) {
  UpdateColumnInLanes<FourLanes>(column, multipliers, pivotRowEntry, n);
}

ColumnUpdate ChooseColumnUpdate() {
  return __builtin_cpu_supports("avx2") ? UpdateColumnAvx2 : UpdateColumnBaseline;
}
#else
ColumnUpdate ChooseColumnUpdate() { return UpdateColumnBaseline; }
#endif

}  // namespace

// Within one pivot step every entry outside row k and column k receives
// exactly one update, a(i, j) - f(i) * a(k, j), from values the step has
// already finished: row k is divided before any other row is touched, and the
// multipliers f(i) are read from column k before column k is overwritten. So
// the step may run column by column down contiguous memory and still give
// every entry the bits of the row-by-row order.
template <typename PivotReal>
int InvertInPlace(double* a, int leadingDimension, int n) {
  static const ColumnUpdate updateColumn = ChooseColumnUpdate();
  double multipliers[MaxDofs];
  for (int k = 0; k < n; ++k) {
    double* pivotColumn = a + static_cast<long>(leadingDimension) * k;
    const PivotReal p = static_cast<PivotReal>(pivotColumn[k]);
    if (PivotFails(p)) return k + 1;
    for (int j = 0; j < n; ++j) {
      double& rowEntry = a[k + static_cast<long>(leadingDimension) * j];
      rowEntry = rowEntry / p;
    }
    pivotColumn[k] = 1.0 / p;

    // multipliers[k] is a dummy: row k takes no update and is put back.
    for (int i = 0; i < n; ++i) multipliers[i] = static_cast<PivotReal>(pivotColumn[i]);
    for (int j = 0; j < n; ++j) {
      if (j == k) continue;
      double* column = a + static_cast<long>(leadingDimension) * j;
      const double pivotRowEntry = column[k];
      updateColumn(column, multipliers, pivotRowEntry, n);
      column[k] = pivotRowEntry;
    }
    const double diagonal = pivotColumn[k];
    for (int i = 0; i < n; ++i) {
      if (i != k) pivotColumn[i] = -(multipliers[i] * diagonal);
    }
  }
  return 0;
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
