// The whole model input: structure and loads from "input.dat".
#pragma once

#include "model/model_store.h"
#include "input/echo.h"

namespace planeframe {

// Reads the structure (ReadStructure, which numbers the freedoms) and then
// the loads (ReadLoads) from the input unit, connected by the caller, into
// the store s, echoing every record on the console when echo is on. A
// refused model or a missing or unreadable record ends the run with its
// message, as in planeframe.
void ReadModel(ModelStore& s, Echo echo);

}  // namespace planeframe
