#include "report/mechanism.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace planeframe {

std::vector<double> FindMechanism(const ModelStore& s) {
  const int f = s.FreeDofCount;
  if (f <= 0) return {};
  const auto size = static_cast<std::size_t>(f);
  // The free block scaled to a unit diagonal, so that the test of a pivot
  // does not depend on the members' units.
  std::vector<double> scale(size, 1.0);
  for (int i = 1; i <= f; ++i) {
    const double diagonal = s.GlobalStiffness(i, i);
    if (diagonal > 0.0 && std::isfinite(diagonal)) scale[static_cast<std::size_t>(i - 1)] = 1.0 / std::sqrt(diagonal);
  }
  std::vector<double> a(size * size);
  auto at = [&](std::size_t r, std::size_t c) -> double& { return a[r * size + c]; };
  for (std::size_t r = 0; r < size; ++r) {
    for (std::size_t c = 0; c < size; ++c) {
      at(r, c) = scale[r] * s.GlobalStiffness(static_cast<int>(r) + 1, static_cast<int>(c) + 1) * scale[c];
    }
  }
  // Elimination with complete pivoting: rows and columns swapped so that
  // the largest remaining entry is the pivot; columns keeps which unknown
  // each column holds.
  std::vector<std::size_t> columns(size);
  std::iota(columns.begin(), columns.end(), std::size_t{0});
  constexpr double Deficient = 1.0e-9;
  double first = 0.0;
  std::size_t rank = size;
  for (std::size_t k = 0; k < size; ++k) {
    std::size_t pr = k, pc = k;
    double largest = -1.0;
    for (std::size_t r = k; r < size; ++r) {
      for (std::size_t c = k; c < size; ++c) {
        if (std::abs(at(r, c)) > largest) {
          largest = std::abs(at(r, c));
          pr = r;
          pc = c;
        }
      }
    }
    if (k == 0) first = largest;
    if (!(largest > Deficient * first)) {
      rank = k;
      break;
    }
    for (std::size_t c = 0; c < size; ++c) std::swap(at(k, c), at(pr, c));
    for (std::size_t r = 0; r < size; ++r) std::swap(at(r, k), at(r, pc));
    std::swap(columns[k], columns[pc]);
    for (std::size_t r = k + 1; r < size; ++r) {
      const double factor = at(r, k) / at(k, k);
      if (factor == 0.0) continue;
      for (std::size_t c = k; c < size; ++c) at(r, c) -= factor * at(k, c);
    }
  }
  // A block only nearly singular: its last pivot, the smallest, marks the
  // mode.
  const std::size_t free = rank == size ? size - 1 : rank;
  std::vector<double> y(size, 0.0);
  y[free] = 1.0;
  for (std::size_t k = free; k-- > 0;) {
    double sum = 0.0;
    for (std::size_t c = k + 1; c <= free; ++c) sum += at(k, c) * y[c];
    y[k] = -sum / at(k, k);
  }
  // Back to the unknowns, unscaled, by global freedom.
  std::vector<double> byPosition(size, 0.0);
  for (std::size_t k = 0; k < size; ++k) byPosition[columns[k]] = y[k];
  std::vector<double> mode(static_cast<std::size_t>(3 * s.NodeCount), 0.0);
  for (int g = 1; g <= 3 * s.NodeCount; ++g) {
    const int position = s.DofOrder(g);
    if (position >= 1 && position <= f) {
      const auto p = static_cast<std::size_t>(position - 1);
      mode[static_cast<std::size_t>(g - 1)] = scale[p] * byPosition[p];
    }
  }
  double largest = 0.0;
  for (int n = 1; n <= s.NodeCount; ++n) {
    for (int k = 0; k < 2; ++k) {
      const double value = mode[static_cast<std::size_t>(3 * n - 3 + k)];
      if (std::abs(value) > std::abs(largest)) largest = value;
    }
  }
  if (!(std::abs(largest) > 0.0) || !std::isfinite(largest)) return {};
  for (double& value : mode) value /= largest;
  return mode;
}

}  // namespace planeframe
