// The polynomials of the member diagrams, c[0] + c[1] t + c[2] t^2 + ...,
// held in fixed arrays: their value and slope at t, the same polynomial in
// t - delta, and the real roots of one of degree two at most.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace planeframe {

template <std::size_t n>
double PolynomialAt(const std::array<double, n>& c, double t) {
  double value = 0.0;
  for (std::size_t k = n; k-- > 0;) value = value * t + c[k];
  return value;
}

template <std::size_t n>
double SlopeAt(const std::array<double, n>& c, double t) {
  double value = 0.0;
  for (std::size_t k = n; k-- > 1;) value = value * t + static_cast<double>(k) * c[k];
  return value;
}

// The coefficients of p(t + delta) in t: repeated synthetic division.
template <std::size_t n>
std::array<double, n> ShiftedBy(std::array<double, n> c, double delta) {
  if (delta == 0.0) return c;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    for (std::size_t k = n - 1; k > j; --k) c[k - 1] += delta * c[k];
  }
  return c;
}

// The real roots of c0 + c1 t + c2 t^2 in ascending order (at most two;
// none when the polynomial is constant). Returns their count.
inline int QuadraticRoots(double c0, double c1, double c2, double roots[2]) {
  if (c2 == 0.0) {
    if (c1 == 0.0) return 0;
    roots[0] = -c0 / c1;
    return 1;
  }
  const double discriminant = c1 * c1 - 4.0 * c2 * c0;
  if (discriminant < 0.0) return 0;
  // Without the cancellation of -b + sqrt(...) for the smaller root.
  const double q = -0.5 * (c1 + std::copysign(std::sqrt(discriminant), c1));
  if (q == 0.0) {
    roots[0] = 0.0;
    return 1;
  }
  double a = q / c2, b = c0 / q;
  if (a > b) std::swap(a, b);
  roots[0] = a;
  roots[1] = b;
  return 2;
}

}  // namespace planeframe
