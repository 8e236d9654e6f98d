#include "analysis/residuals.h"

#include <cmath>

#include "analysis/column_kernels.h"

// Why skipping the exact zeros of K changes no bit, for a finite d. A zero
// K(i, j) gives a zero product and, in the compensated form, zero errors of
// the product and of the sum; added to a sum or a compensation, such a zero
// leaves it as it is, except that -0.0 + +0.0 is +0.0. A plain sum starts at
// +0.0 and so never becomes -0.0 (only -0.0 + -0.0 is -0.0), nor does the
// compensation. The compensated sum starts at b(i), which may be -0.0 (a
// load of -0.0 less a coupling of +0.0): while every product met so far is
// a zero, the sum over the whole row may be +0.0 where the one over the
// non-zeros is still -0.0. The first non-zero product p then gives p in both
// with a sum error of +0.0, and a row without one gives the residual
// sum + compensation = (+-0.0) + (+0.0) = +0.0 in both. So no residual
// differs, and neither does anything computed from it.

namespace planeframe {
namespace {

// Error-free transformations of a sum and of a product (Knuth's two-sum and
// Dekker's product, which needs no fused multiply-add): a + b = sum + error
// and a * b = product + error exactly.
inline void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double z = sum - a;
  error = (a - (sum - z)) + (b - z);
}

inline void Split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

inline void TwoProduct(double a, double b, double& product, double& error) {
  product = a * b;
  double aHigh, aLow, bHigh, bLow;
  Split(a, aHigh, aLow);
  Split(b, bHigh, bLow);
  error = aLow * bLow - (((product - aHigh * bHigh) - aLow * bHigh) - aHigh * bLow);
}

// One term of the compensated residual.
inline void AddTerm(double k, double d, double& sum, double& compensation) {
  double product, productError, sumError;
  TwoProduct(-k, d, product, productError);
  TwoSum(sum, product, sum, sumError);
  compensation += productError + sumError;
}

}  // namespace

bool FindStiffnessPattern(const StiffnessMatrix& K, int n, StiffnessPattern& pattern) {
  for (int i = 1; i <= n; ++i) pattern.rowCount[i] = 0;
  double poison = 0.0;  // turns NaN at an infinity or NaN
  for (int j = 1; j <= n; ++j) {
    const double* c = K.Column(j);
    int last = 0;
    for (int i = 0; i < n; ++i) {
      // Four zeros at a time where they come in blocks, as they mostly do.
      if (i + 4 <= n && ((Bits(c[i]) | Bits(c[i + 1]) | Bits(c[i + 2]) | Bits(c[i + 3])) << 1) == 0) {
        i += 3;
        continue;
      }
      if ((Bits(c[i]) << 1) == 0) continue;
      poison += c[i] * 0.0;
      pattern.rowColumns[i][pattern.rowCount[i + 1]++] = static_cast<std::uint16_t>(j);
      last = i + 1;
    }
    pattern.lastRowOfColumn[j] = last;
  }
  return poison == 0.0;
}

void SparseResidual(const StiffnessMatrix& K, const StiffnessPattern& pattern, int n,
                    const double* b, const double* d, double* residual) {
  for (int i = 1; i <= n; ++i) {
    const std::uint16_t* columns = pattern.rowColumns[i - 1];
    double sum = 0.0;
    for (int t = 0; t < pattern.rowCount[i]; ++t) sum = sum + K(i, columns[t]) * d[columns[t]];
    residual[i] = b[i] - sum;
  }
}

void CompensatedResidual(const StiffnessMatrix& K, int n, const double* b, const double* d,
                         double* residual) {
  for (int i = 1; i <= n; ++i) {
    double sum = b[i];
    double compensation = 0.0;
    for (int j = 1; j <= n; ++j) AddTerm(K(i, j), d[j], sum, compensation);
    residual[i] = sum + compensation;
  }
}

void SparseCompensatedResidual(const StiffnessMatrix& K, const StiffnessPattern& pattern, int n,
                               const double* b, const double* d, double* residual) {
  for (int i = 1; i <= n; ++i) {
    const std::uint16_t* columns = pattern.rowColumns[i - 1];
    double sum = b[i];
    double compensation = 0.0;
    for (int t = 0; t < pattern.rowCount[i]; ++t) {
      AddTerm(K(i, columns[t]), d[columns[t]], sum, compensation);
    }
    residual[i] = sum + compensation;
  }
}

}  // namespace planeframe
