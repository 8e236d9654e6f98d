// Gauss-Jordan inversion in place, without row or column exchanges (the
// pivot is always the current diagonal entry) and with an absolute pivot
// threshold: the inversion that the partitioned solution applies to K_ff.
//
// The elimination's parts, one file each: the column kernels in lanes
// (column_kernels), the run finder of the multipliers (row_runs), the row
// grouping and its gathers (row_grouping), and the elimination itself with
// its literal reference (invert_in_place).
#pragma once

namespace planeframe {

// How InvertInPlace does its work; neither choice changes a result beyond
// what the equality below allows. The tests, the benchmark and the fuzzing
// oracle pass both values of each.
struct EliminationOptions {
  // Skip the updates that subtract a product with an exact zero factor
  // (true, what the program runs), or do every one of them, with the bits,
  // zeros included, of InvertInPlaceRowWise.
  bool skipZeroUpdates = true;
  // The four-lane column kernels where the processor has AVX2 (true), or
  // the two-lane ones that every SSE2 processor has.
  bool widestKernels = true;
};

// Inverts the leading n x n block of a, stored column by column with entry
// (r, c) at a[(r - 1) + leadingDimension * (c - 1)], n <= leadingDimension and
// n <= MaxDofs; entries outside the block are neither read nor written.
//
// Returns 0 when all n pivots passed; a then holds the inverse. Otherwise
// returns the position k (1..n) of the first pivot p that failed, |p| below
// 9.99999997e-7 or p NaN (a pivot equal to the threshold passes); a then
// holds the partly reduced state of pivots 1..k-1 and nothing is reported.
//
// With PivotReal = float (the program's inversion) each pivot and each row
// multiplier is rounded to single precision and the threshold is compared in
// single precision; with PivotReal = double both stay in double precision and
// the same threshold value is compared in double. All entries, quotients and
// products are double precision. Infinities and NaN propagate as IEEE
// arithmetic gives, e.g. a zero multiplier times an infinite entry is NaN.
//
// The equality it keeps with InvertInPlaceRowWise, whatever the options: it
// stops at the same pivot, and every entry of the block has the same bits,
// except that
//   - an entry that is a zero in both may be a zero of the other sign (a
//     skipped update, a - f * e with f * e a zero, would only have changed
//     that sign), and
//   - an entry that is a NaN in both may be a NaN of another sign or payload
//     (the processor passes on the NaN of one operand, and which one depends
//     on how the compiler orders the operands of a product).
// No result of the program depends on either: see invert_in_place.cpp for
// the zeros; every operation on a NaN gives a NaN, and the results show a
// NaN without its sign. tests/support/same_inverse.h holds this rule.
template <typename PivotReal = float>
int InvertInPlace(double* a, int leadingDimension, int n, const EliminationOptions& options = {});

// The same elimination written row by row, literally: for pivot k the whole
// row k is divided by the pivot, then every other row i in ascending order
// subtracts its multiplier times row k. It is kept as the reference.
template <typename PivotReal = float>
int InvertInPlaceRowWise(double* a, int leadingDimension, int n);

extern template int InvertInPlace<float>(double*, int, int, const EliminationOptions&);
extern template int InvertInPlace<double>(double*, int, int, const EliminationOptions&);
extern template int InvertInPlaceRowWise<float>(double*, int, int);
extern template int InvertInPlaceRowWise<double>(double*, int, int);

}  // namespace planeframe
