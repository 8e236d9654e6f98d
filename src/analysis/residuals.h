// Residuals b - K d of the partitioned solution over the non-zeros of K_ff:
// a row of a frame's stiffness matrix has a few dozen non-zeros among up to
// 300 entries. Every sum still runs in ascending column order and gives the
// bits of the sum over the whole row (see residuals.cpp).
#pragma once

#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

// Where the leading n x n block of a stiffness matrix is not an exact zero.
struct StiffnessPattern {
  int rowCount[MaxDofs + 1];                   // of row i: its non-zeros
  std::uint16_t rowColumns[MaxDofs][MaxDofs];  // their columns j, ascending: [i - 1][0..count)
  int lastRowOfColumn[MaxDofs + 1];            // of column j: its last non-zero row, 0 if none
};

// Fills pattern from K (n x n, indices from 1). Returns false when an entry
// is an infinity or NaN.
bool FindStiffnessPattern(const StiffnessMatrix& K, int n, StiffnessPattern& pattern);

// residual(i) = b(i) - sum over j of K(i, j) d(j), the sum from 0.0 in
// ascending j (vectors from index 1), over the non-zeros of the pattern: the
// bits of the sum over the whole row wherever d is finite.
void SparseResidual(const StiffnessMatrix& K, const StiffnessPattern& pattern, int n,
                    const double* b, const double* d, double* residual);

// residual(i) = b(i) - sum over j of K(i, j) d(j) in twice the working
// precision: from sum = b(i), each product -K(i, j) d(j) and each sum split
// exactly into its rounded value and error (Dekker's product, Knuth's
// two-sum, no fused multiply-add), the errors added into a compensation from
// 0.0, in ascending j; residual(i) = sum + compensation. A residual of an
// ill-conditioned system in double precision is mostly rounding noise; this
// one is not.
//
// CompensatedResidual runs over the whole row, literally;
// SparseCompensatedResidual over the non-zeros of the pattern, with the same
// bits wherever d is finite.
void CompensatedResidual(const StiffnessMatrix& K, int n, const double* b, const double* d,
                         double* residual);
void SparseCompensatedResidual(const StiffnessMatrix& K, const StiffnessPattern& pattern, int n,
                               const double* b, const double* d, double* residual);

}  // namespace planeframe
