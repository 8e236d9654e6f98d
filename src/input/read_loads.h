// Load input: the nodal and member load lists of "input.dat".
#pragma once

#include "model/model_store.h"
#include "input/echo.h"

namespace planeframe {

// Reads the load section from the input unit, echoing every record on the
// console as soon as it is read (unless echo is off): a title and the nodal load records up to
// the one with direction 0, then a title and the member load records up to
// the one with member number 0. Nodal loads are assigned to LoadVector;
// each member load is kept in MemberUdl, and its member in MemberLoadOrder
// (the analysis adds their equivalent nodal loads in that order). NodalLoads keeps the nodal loads
// alone and the titles keep their text, for programs that show the model;
// the analysis reads neither. A missing or unreadable record ends
// the run through the unit layer.
void ReadLoads(ModelStore& s, Echo echo);

}  // namespace planeframe
