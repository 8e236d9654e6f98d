// The rule by which an inverse from InvertInPlace matches the literal
// row-by-row elimination (InvertInPlaceRowWise): header-only and free of any
// test framework, so that the unit tests and the fuzzing oracle share it.
//
// InvertInPlace skips the updates a - f * e whose product is a zero (one
// factor an exact zero, the other finite). Such an update leaves a as it is,
// except that a zero a may change its sign. So an entry may be +0.0 in one
// array and -0.0 in the other, and nothing else may differ: every other entry,
// NaNs and infinities included, has the same bits. No later result depends on
// the sign of such a zero: the elimination divides only by pivots that passed
// the threshold, so a zero operand changes at most the sign of a zero result
// (a zero of either sign times an infinity or NaN gives the same NaN), and the
// solution multiplies the inverse into sums that start at 0.0, where a zero
// term of either sign changes nothing.
#pragma once

#include <cstdint>
#include <cstring>

namespace planeframe {

// True when the leading n x n blocks of reference and candidate (column by
// column, entry (r, c) at [(r - 1) + leadingDimension * (c - 1)]) agree bit
// for bit, except that two zeros match whatever their signs. It holds the
// same for a completed inversion and for the partly reduced state that a
// failed pivot leaves.
// The rule for one entry: the same bits, or two zeros of whatever signs.
inline bool SameInverseEntry(double reference, double candidate) {
  std::uint64_t x, y;
  std::memcpy(&x, &reference, sizeof x);
  std::memcpy(&y, &candidate, sizeof y);
  return x == y || (reference == 0.0 && candidate == 0.0);
}

inline bool SameInverse(const double* reference, const double* candidate, int leadingDimension,
                        int n) {
  for (long c = 0; c < n; ++c) {
    for (long r = 0; r < n; ++r) {
      const long at = r + leadingDimension * c;
      if (!SameInverseEntry(reference[at], candidate[at])) return false;
    }
  }
  return true;
}

}  // namespace planeframe
