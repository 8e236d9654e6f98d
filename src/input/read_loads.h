// Load input: the nodal and member load lists of "input.dat".
#pragma once

#include "model/model_store.h"
#include "input/echo.h"

namespace planeframe {

// Reads the load section from the input unit, echoing every record on the
// console as soon as it is read (unless echo is off): a title and the nodal load records up to
// the one with direction 0, then a title and the member load records up to
// the one with member number 0. Nodal loads are assigned to LoadVector;
// after them each member load adds its equivalent nodal loads and is kept in
// MemberUdl for the member end forces. NodalLoads keeps the nodal loads
// alone and the titles keep their text, for programs that show the model;
// the analysis reads neither. A missing or unreadable record ends
// the run through the unit layer.
void ReadLoads(const std::int32_t& NodeCount, const std::int32_t& MemberCount,
               DofReals& LoadVector, const MemberNodeNumbers& MemberNodes,
               const NodeReals& NodeX, const NodeReals& NodeY, MemberReals& MemberUdl,
               DofReals& NodalLoads, char (&NodalLoadTitle)[LoadTitleLength],
               char (&MemberLoadTitle)[LoadTitleLength], Echo echo);

}  // namespace planeframe
