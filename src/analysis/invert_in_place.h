// Gauss-Jordan inversion in place, without row or column exchanges (the
// pivot is always the current diagonal entry) and with an absolute pivot
// threshold: the inversion that the partitioned solution applies to K_ff.
#pragma once

namespace planeframe {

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
template <typename PivotReal = float>
int InvertInPlace(double* a, int leadingDimension, int n);

// InvertInPlace updates column by column down contiguous memory and skips
// the updates that subtract a product with an exact zero factor. It stops at
// the same pivot as InvertInPlaceRowWise and leaves the same bits, except
// that an entry that is zero in both may be a zero of the other sign: no
// result of the elimination or of a product with the inverse depends on the
// sign of a zero (invert_in_place.cpp gives the argument).
//
// The same elimination written row by row, literally: for pivot k the whole
// row k is divided by the pivot, then every other row i in ascending order
// subtracts its multiplier times row k. It is kept as the reference.
template <typename PivotReal = float>
int InvertInPlaceRowWise(double* a, int leadingDimension, int n);

// Chooses whether InvertInPlace skips the updates with an exact zero factor
// (the default) or does every one of them, with the bits, zeros included, of
// InvertInPlaceRowWise. Kept to measure and test what the skipping changes.
void SkipZeroUpdates(bool skip);

// Chooses the column kernels of InvertInPlace: the widest the processor has
// (four lanes with AVX2, the default) or the two-lane ones that every SSE2
// processor has. Both give the same bits; the tests compare them.
void UseWidestColumnKernels(bool widest);

extern template int InvertInPlace<float>(double*, int, int);
extern template int InvertInPlace<double>(double*, int, int);
extern template int InvertInPlaceRowWise<float>(double*, int, int);
extern template int InvertInPlaceRowWise<double>(double*, int, int);

}  // namespace planeframe
