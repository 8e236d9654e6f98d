// The member table's row (frame_results.h MemberEndRow: N1, N2, S1, S2, M1,
// M2 in the signs of "output.dat", model/member_table.h) from the forces
// that the nodes exert on a member in its own axes, and back.
#pragma once

#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"

namespace planeframe {

inline MemberEndRow EndRowOf(const EndVector& f) {
  return {f[0], -f[3], f[1], -f[4], -f[2], f[5]};
}

inline EndVector EndForcesOf(const MemberEndRow& r) {
  return {r.N1, r.S1, -r.M1, -r.N2, -r.S2, r.M2};
}

}  // namespace planeframe
