/*
 * Runs the structure reader first, because the load reader needs its counts.
 */
#include "input/read_model.h"

#include "input/read_loads.h"
#include "input/read_structure.h"

namespace planeframe {

void ReadModel(ModelStore& s, Echo echo) {
  ReadStructure(s, echo);
  ReadLoads(s, echo);
}

}  // namespace planeframe
