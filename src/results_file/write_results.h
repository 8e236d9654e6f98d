// The results file.
#pragma once

#include "model/model_store.h"

namespace planeframe {

// Writes the three tables of "output.dat" to the results unit: the nodal
// displacements, the support reactions and the member end forces, each under
// its Shift_JIS heading. A write the system refuses ends the run through the
// unit layer.
void WriteResults(const ModelStore& s);

}  // namespace planeframe
