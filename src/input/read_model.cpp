#include "input/read_model.h"

#include "input/read_loads.h"
#include "input/read_structure.h"

namespace planeframe {

void ReadModel(ModelStore& s, Echo echo) {
  ReadStructure(s.NodeX, s.NodeY, s.FreeDofList, s.FixedDofList, s.DofOrder, s.MemberEA,
                s.MemberEI, s.MemberNodes, s.MemberCount, s.NodeCount, s.FreeDofCount,
                s.FixedDofCount, s.NodeFix, echo);
  ReadLoads(s.NodeCount, s.MemberCount, s.LoadVector, s.MemberNodes, s.NodeX, s.NodeY,
            s.MemberUdl, s.NodalLoads, s.NodalLoadTitle, s.MemberLoadTitle, echo);
}

}  // namespace planeframe
