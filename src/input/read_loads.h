// Load input: the nodal and member load lists of "input.dat".
#pragma once

#include "driver/model_store.h"

namespace planeframe {

// Reads the load section from the input unit, echoing every record on the
// console as soon as it is read: a title and the nodal load records up to
// the one with direction 0, then a title and the member load records up to
// the one with member number 0. Nodal loads are assigned to LoadVector;
// after them each member load adds its equivalent nodal loads and is kept in
// MemberUdl for the member end forces. A missing or unreadable record ends
// the run through the unit layer.
void ReadLoads(const std::int32_t& NodeCount, const std::int32_t& MemberCount,
               DofReals& LoadVector, const MemberNodeNumbers& MemberNodes,
               const NodeReals& NodeX, const NodeReals& NodeY, MemberReals& MemberUdl);

}  // namespace planeframe
