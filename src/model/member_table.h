// The member table of the results file: each member's internal forces at
// its two ends, in one convention for both ends, from the end forces that
// the nodes exert on the member (MemberEndForces, member axes).
#pragma once

#include "model/model_store.h"

namespace planeframe {

// N1, N2: axial force, compression positive (tension negative);
// S1, S2: transverse force; M1, M2: bending moment at ends i and j.
struct MemberTableRow {
  double N1, N2, S1, S2, M1, M2;
};

inline MemberTableRow MemberTableRowOf(const ModelStore& s, int m) {
  const MemberForces& F = s.MemberEndForces;
  return {F(1, m), -F(4, m), F(2, m), -F(5, m), -F(3, m), F(6, m)};
}

}  // namespace planeframe
