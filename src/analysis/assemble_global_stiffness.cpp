/*
 * Builds the global stiffness matrix by turning each member's local stiffness into global axes and
 * adding it at the positions of its end nodes' freedoms.
 */
#include "analysis/assemble_global_stiffness.h"

#include "analysis/member_matrices.h"

namespace planeframe {

void AssembleGlobalStiffness(const ModelStore& s, StiffnessMatrix& GlobalStiffness) {
  const int dofCount = 3 * s.NodeCount;
  // Only the part in use is cleared; entries beyond dofCount keep their old values.
  for (int q = 1; q <= dofCount; ++q) {
    for (int r = 1; r <= dofCount; ++r) GlobalStiffness(r, q) = 0.0;
  }

  Matrix6 k;
  Matrix6 t;
  Matrix6 w;  // T^T k
  Matrix6 g;  // T^T k T, the member stiffness in global axes
  int e[7];   // the member's global freedoms, 1-based
  for (int m = 1; m <= s.MemberCount; ++m) {
    FormLocalStiffness(s, m, k);
    FormRotationMatrix(s, m, t);
    for (int p = 1; p <= 6; ++p) {
      for (int q = 1; q <= 6; ++q) {
        double sum = 0.0;
        // The swapped indices t(r, p) give the transpose without forming it.
        for (int r = 1; r <= 6; ++r) sum += t(r, p) * k(r, q);
        w(p, q) = sum;
      }
    }
    for (int p = 1; p <= 6; ++p) {
      for (int q = 1; q <= 6; ++q) {
        double sum = 0.0;
        for (int r = 1; r <= 6; ++r) sum += w(p, r) * t(r, q);
        g(p, q) = sum;
      }
    }
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);
    // Node n owns freedoms 3n-2 to 3n, so node 2 has 4, 5 and 6.
    e[1] = 3 * i - 2;
    e[2] = 3 * i - 1;
    e[3] = 3 * i;
    e[4] = 3 * j - 2;
    e[5] = 3 * j - 1;
    e[6] = 3 * j;
    for (int p = 1; p <= 6; ++p) {
      // Adding rather than assigning lets members that share a node sum there.
      for (int q = 1; q <= 6; ++q) GlobalStiffness(s.DofOrder(e[p]), s.DofOrder(e[q])) += g(p, q);
    }
  }
}

}  // namespace planeframe
