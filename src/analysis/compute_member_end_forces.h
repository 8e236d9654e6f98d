// Member end forces from the solved displacements.
#pragma once

#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

// For members 1..MemberCount fills MemberEndForces(1..6, m) = k T u - q: the
// axial force, transverse force and moment that the nodes exert on the
// member's ends i and j, in member axes, from the global end displacements u
// in Displacements and the fixed-end load vector q of MemberUdl(m). Checks
// nothing: a zero-length member or a failed solution gives meaningless values.
void ComputeMemberEndForces(const ModelStore& s, MemberForces& MemberEndForces);

}  // namespace planeframe
