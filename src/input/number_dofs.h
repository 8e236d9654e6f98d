// Degree-of-freedom numbering: which freedoms are free, which restrained, and
// where each one sits in the free-first ordering of the stiffness matrix.
#pragma once

#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

// Reads NodeCount and the restraint codes NodeFix(k, n) (1 restrained, 0 free)
// and fills the ascending lists of free and restrained global freedoms
// g = 3*(n - 1) + k, their counts, and DofOrder(g): j for FreeDofList(j),
// FreeDofCount + j for FixedDofList(j). A code other than 0 or 1 puts its
// freedom in neither list and gives it no position; nothing is reported.
// Entries beyond the counts, and DofOrder beyond 3*NodeCount, are left alone.
void NumberDofs(ModelStore& s);

}  // namespace planeframe
