#include "analysis/analyse_model.h"

#include "analysis/assemble_global_stiffness.h"
#include "analysis/compute_member_end_forces.h"

namespace planeframe {

SolveOutcome AnalyseModel(ModelStore& s) {
  AssembleGlobalStiffness(s.GlobalStiffness, s.NodeX, s.NodeY, s.DofOrder, s.MemberNodes,
                          s.MemberCount, s.MemberEA, s.MemberEI, s.NodeCount);
  const SolveOutcome solution =
      SolvePartitioned(s.GlobalStiffness, s.LoadVector, s.Displacements, s.FixedDofList,
                       s.FreeDofList, s.FixedDofCount, s.FreeDofCount, s.NodeCount, s.Reactions);
  ComputeMemberEndForces(s.Displacements, s.MemberCount, s.NodeX, s.NodeY, s.MemberNodes,
                         s.MemberEA, s.MemberEI, s.MemberEndForces, s.MemberUdl);
  return solution;
}

}  // namespace planeframe
