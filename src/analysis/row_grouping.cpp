/*
 * Sorts the rows of a matrix block into uncoupled groups and permutes its columns. Union-find over
 * the entries below the diagonal merges coupled rows, then a counting sort by group gives each row
 * its place.
 */
#include "analysis/row_grouping.h"

#include <cstring>

namespace planeframe {

bool GroupRowsByCoupling(const double* a, long leadingDimension, int n, int* place) {
  int parent[MaxDofs];
  for (int i = 0; i < n; ++i) parent[i] = i;
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  int groups = n;
  for (int j = 0; j < n && groups > 1; ++j) {
    const double* c = a + leadingDimension * j;
    for (int i = j + 1; i < n; ++i) {
      // Shifting out the sign bit makes -0.0 count as zero too.
      if (i + 4 <= n && ((Bits(c[i]) | Bits(c[i + 1]) | Bits(c[i + 2]) | Bits(c[i + 3])) << 1) == 0) {
        i += 3;
        continue;
      }
      if ((Bits(c[i]) << 1) == 0) continue;
      const int x = root(i);
      const int y = root(j);
      if (x == y) continue;
      parent[x < y ? y : x] = x < y ? x : y;  // the smaller row leads
      --groups;
    }
  }
  if (groups <= 1) return false;
  int size[MaxDofs] = {};
  for (int i = 0; i < n; ++i) ++size[root(i)];
  int next[MaxDofs];
  int start = 0;
  // A root is its group's smallest row, so groups start in the order of their first rows:
  // couplings 0-2 and 1-3 give place = 0, 2, 1, 3.
  for (int i = 0; i < n; ++i) {
    if (root(i) == i) {
      next[i] = start;
      start += size[i];
    }
  }
  for (int i = 0; i < n; ++i) place[i] = next[root(i)]++;
  return true;
}

void GatherRows(const ColumnKernels& kernels, double* a, long leadingDimension, int n,
                const int* from) {
  double row[MaxDofs];
  for (int j = 0; j < n; ++j) {
    double* c = a + leadingDimension * j;
    // Gathered into row first, since from may name rows that a direct write would already have
    // replaced.
    kernels.gather(c, from, n, row);
    std::memcpy(c, row, sizeof(double) * n);
  }
}

}  // namespace planeframe
