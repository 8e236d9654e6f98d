// The member loads as nodal loads: what a uniform member load adds to the
// load vector at the member's end freedoms.
#pragma once

#include "model/model_store.h"

namespace planeframe {

// Adds to LoadVector, member by member in the order of their load records
// (MemberLoadOrder 1..MemberLoadCount), the fixed-end loads of MemberUdl(m)
// turned from member into global axes, f = T'q, at the six end freedoms of
// member m. LoadVector holds the nodal loads before. Checks nothing.
void AddEquivalentNodalLoads(const ModelStore& s, DofReals& LoadVector);

// The same for member m alone.
void AddEquivalentNodalLoadsOf(const ModelStore& s, int m, DofReals& LoadVector);

}  // namespace planeframe
