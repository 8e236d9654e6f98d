/*
 * Turns a pivot column into the multipliers and row ranges of one elimination step.
 * TakeMultipliers walks the column upwards in blocks, saving each rounded multiplier before its
 * column entry is overwritten, and with FindRuns passes each block to AddBlock, which extends the
 * last run or opens a new one. UniteRowRuns merges two such ascending lists.
 */
#include "analysis/row_runs.h"

#include <cmath>
#include <cstring>

namespace planeframe {
namespace {

// Runs apart by at most RunGap rows join into one: updating the rows between
// costs less than starting another run.
constexpr int RunGap = 4 * RunBlock;

// Adds the rows b .. b + RunBlock - 1 to runs when f holds a non-zero there.
void AddBlock(bool nonZero, int b, RowRuns& runs) {
  if (!nonZero) return;
  // Only the last run is looked at, so blocks must come in ascending b. After a run ending at 8, a
  // block at 24 extends it to 28 (gap 16), but one at 28 starts a new run.
  if (runs.count > 0 && b - runs.end[runs.count - 1] <= RunGap) {
    runs.end[runs.count - 1] = b + RunBlock;
  } else {
    runs.start[runs.count] = b;
    runs.end[runs.count] = b + RunBlock;
    ++runs.count;
  }
}

}  // namespace

template <typename PivotReal, bool FindRuns>
bool TakeMultipliers(double* column, int n, double scale, double* f, RowRuns& runs) {
  runs.count = 0;
  int b = 0;
#if defined(__GNUC__)
  typedef double TwoLanes __attribute__((vector_size(16)));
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
  // Both 0.0 and -0.0 pass this test; a NaN, once added, stays in its lane and fails it.
  bool finite = poison[0] == 0.0 && poison[1] == 0.0;
#else
  bool finite = true;
#endif
  // b is still a multiple of RunBlock here, so the blocks keep their alignment to row 0.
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
  // A short last block was recorded whole: with n = 10, the block at 8 ends at 12 and is cut to
  // 10.
  if (runs.count > 0 && runs.end[runs.count - 1] > n) runs.end[runs.count - 1] = n;
  return finite;
}

// The template's body is visible only in this file, so a further combination needs its own line
// here to link.
template bool TakeMultipliers<float, false>(double*, int, double, double*, RowRuns&);
template bool TakeMultipliers<float, true>(double*, int, double, double*, RowRuns&);
template bool TakeMultipliers<double, false>(double*, int, double, double*, RowRuns&);
template bool TakeMultipliers<double, true>(double*, int, double, double*, RowRuns&);

void UniteRowRuns(const RowRuns& x, const RowRuns& y, RowRuns& both) {
  // both must be neither x nor y, whose counts are still to be read.
  both.count = 0;
  int i = 0;
  int j = 0;
  while (i < x.count || j < y.count) {
    const bool fromX = j == y.count || (i < x.count && x.start[i] <= y.start[j]);
    const int start = fromX ? x.start[i] : y.start[j];
    const int end = fromX ? x.end[i++] : y.end[j++];
    if (both.count > 0 && start <= both.end[both.count - 1] + RunGap) {
      // A run may lie inside the previous one, so the end only grows: 0..40 followed by 4..8 stays
      // 0..40.
      if (end > both.end[both.count - 1]) both.end[both.count - 1] = end;
    } else {
      both.start[both.count] = start;
      both.end[both.count] = end;
      ++both.count;
    }
  }
}

}  // namespace planeframe
