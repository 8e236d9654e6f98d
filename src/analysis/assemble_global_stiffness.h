// Assembly of the global stiffness matrix from the member stiffnesses.
#pragma once

#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

// Clears the leading 3*NodeCount square of GlobalStiffness and adds into it,
// member by member in ascending order, each member's stiffness in global axes
// T^T k T, at the DofOrder positions of the member's six global freedoms, so
// that the free-free block comes first. Reads the node, member and DofOrder
// items; checks nothing (a zero-length member brings infinities or NaN).
void AssembleGlobalStiffness(const ModelStore& s, StiffnessMatrix& GlobalStiffness);

}  // namespace planeframe
