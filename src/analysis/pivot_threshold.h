// The pivot test shared by the eliminations: InvertInPlace and the guarded
// solution's factorization fail at the same pivots.
#pragma once

#include <cmath>

namespace planeframe {

// The pivot threshold is a single-precision constant; its value,
// 9.99999997e-7, is also the threshold of the double-precision variants.
inline constexpr float PivotThreshold = 1.0e-6f;

// A pivot fails when it is NaN or its magnitude lies below the threshold,
// compared in the precision of the pivot (one equal to it passes).
template <typename PivotReal>
bool PivotFails(PivotReal p) {
  return std::isnan(p) || std::fabs(p) < static_cast<PivotReal>(PivotThreshold);
}

}  // namespace planeframe
