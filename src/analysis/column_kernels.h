// The column kernels of the eliminations (InvertInPlace and the guarded
// solution's factorization): a column minus multiples of one or two others,
// over runs of its rows, in the widest lanes the processor offers. Internal
// to the analysis.
#pragma once

#include <cstdint>
#include <cstring>

#include "model/model_store.h"

namespace planeframe {

// Rows of a column, as half-open runs [start, end) in ascending order.
struct RowRuns {
  int count = 0;
  int start[MaxDofs];
  int end[MaxDofs];
  int Rows() const {
    int rows = 0;
    for (int r = 0; r < count; ++r) rows += end[r] - start[r];
    return rows;
  }
};

// The column kernels, over the rows i of the runs, each product and
// difference rounded on its own (never fused), the same bits in any lane
// width:
//   one pivot:   column[i] = column[i] - f[i] * e
//   two pivots:  column[i] = (column[i] - f[i] * e) - g[i] * e2
struct ColumnKernels {
  void (*onePivot)(double* column, const double* f, double e, const RowRuns& runs);
  void (*twoPivots)(double* column, const double* f, const double* g, double e, double e2,
                    const RowRuns& runs);
  // row[i] = column[from[i]], i = 0..n-1
  void (*gather)(const double* column, const int* from, int n, double* row);
};

// The four-lane kernels where the processor has AVX2 and widest is true
// (not on Windows, where GCC cannot keep 32-byte stack slots aligned);
// otherwise the two-lane ones that every SSE2 processor has.
ColumnKernels ChooseColumnKernels(bool widest);

// The bits of x, for tests on exact zeros of either sign: (Bits(x) << 1) == 0.
inline std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace planeframe
