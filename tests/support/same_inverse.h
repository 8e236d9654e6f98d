// The rule by which an inverse from InvertInPlace matches the literal
// row-by-row elimination (InvertInPlaceRowWise), as invert_in_place.h
// promises it: header-only and free of any test framework, so that the unit
// tests and the fuzzing oracle share it.
//
// InvertInPlace skips the updates a - f * e whose product is a zero (one
// factor an exact zero, the other finite). Such an update leaves a as it is,
// except that a zero a may change its sign. So an entry may be +0.0 in one
// array and -0.0 in the other. No later result depends on the sign of such a
// zero: the elimination divides only by pivots that passed the threshold, so
// a zero operand changes at most the sign of a zero result (a zero of either
// sign times an infinity or NaN gives a NaN alike), and the solution
// multiplies the inverse into sums that start at 0.0, where a zero term of
// either sign changes nothing.
//
// Two NaNs match whatever their signs and payloads: the processor passes on
// the NaN of one operand, and which one depends on the order in which the
// compiler puts the operands of a product, or on its folding a negation into
// one (clang turns the same loops into code whose NaNs differ in sign where
// GCC's do not). Every operation on a NaN gives a NaN, and the results show a
// NaN without a sign. Every other entry, infinities included, has the same
// bits.
#pragma once

#include <cstdint>
#include <cstring>

namespace planeframe {

// The rule for one entry: the same bits, two zeros of whatever signs, or two
// NaNs of whatever signs and payloads.
inline bool SameInverseEntry(double reference, double candidate) {
  std::uint64_t x, y;
  std::memcpy(&x, &reference, sizeof x);
  std::memcpy(&y, &candidate, sizeof y);
  return x == y || (reference == 0.0 && candidate == 0.0) ||
         (reference != reference && candidate != candidate);
}

// True when the leading n x n blocks of reference and candidate (column by
// column, entry (r, c) at [(r - 1) + leadingDimension * (c - 1)]) agree entry
// by entry under SameInverseEntry. It holds the same for a completed
// inversion and for the partly reduced state that a failed pivot leaves.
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
