// Structure input: the node and member sections of "input.dat".
#pragma once

#include "model/model_store.h"
#include "input/echo.h"

namespace planeframe {

// Reads the node count, the node records, the member count and the member
// records from the input unit, echoing each record on the console as soon as
// it is read, from the values as stored (unless echo is off). Fills the counts, the node and
// member items,
// MemberEA = A*E and MemberEI = I*E, and numbers the degrees of freedom.
// Leaves the input unit at the first record of the load section. A missing
// or unreadable record ends the run through the unit layer.
void ReadStructure(ModelStore& s, Echo echo);

}  // namespace planeframe
