/*
 * Turns each solved case into its finished result, one case at a time. Displacements go from
 * support axes to global axes for output, while the members and the node balance read the
 * support-axis values. Each member's end values and gathered loads give its diagram, whose
 * extremes are then taken. Entry c of cases, model.loadCases and results must belong together, and
 * results must already hold the member end forces.
 */
#include "frame_analysis/recover_case_results.h"

#include "frame_analysis/member_diagram.h"
#include "frame_analysis/member_end_forces.h"
#include "frame_analysis/member_end_row.h"
#include "frame_analysis/node_balance.h"

namespace planeframe {

void DisplacementsInGlobalAxes(const FrameFreedoms& freedoms, const std::vector<double>& values,
                               std::vector<std::array<double, 3>>& displacements) {
  const std::size_t nodeCount = freedoms.supportAxes.size();
  displacements.resize(nodeCount);
  for (std::size_t n = 0; n < nodeCount; ++n) {
    // With support axes at 90 degrees, (u, v) = (1, 0) becomes (0, 1).
    const std::array<double, 2> d =
        ToGlobalAxes(freedoms.supportAxes[n], values[3 * n], values[3 * n + 1]);
    // Rotation in the plane is the same in both sets of axes.
    displacements[n] = {d[0], d[1], values[3 * n + 2]};
  }
}

void RecoverCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const std::vector<SolvedCase>& cases,
                        std::vector<FrameResult>& results) {
  const std::size_t memberCount = members.size();
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const SolvedCase& solved = cases[c];
    FrameResult& r = results[c];
    r.name = model.loadCases[c].name;
    DisplacementsInGlobalAxes(freedoms, solved.displacements, r.displacements);
    // Room for every piece at once, and hardly more: a member load breaks
    // its member where it starts or ends inside it.
    std::size_t pieceBound = memberCount;
    for (const MemberLoad& load : model.loadCases[c].memberLoads) {
      // The comparison adds 0 or 1. A distributed load from 2 to 4 on a member of length 6 adds
      // two, for three pieces; one covering the whole member adds none.
      pieceBound += load.from > 0.0;
      if (load.kind == MemberLoadKind::Distributed) {
        pieceBound += load.to < members[static_cast<std::size_t>(load.member - 1)].length;
      }
    }
    r.memberDiagrams.items.reserve(pieceBound);
    r.memberDiagrams.rowStart.reserve(memberCount + 1);
    r.memberExtremes.resize(memberCount);
    MemberActions actions;
    std::vector<double> breaks;
    for (std::size_t m = 0; m < memberCount; ++m) {
      const MemberProperties& p = members[m];
      const EndVector l = ToMemberAxes(p, EndValues(p, solved.displacements));
      GatherMemberActions(model.loadCases[c], solved.loads.index, static_cast<int>(m), p, actions);
      BuildMemberDiagram(p, actions, EndForcesOf(r.memberEndForces[m]), l, breaks,
                         r.memberDiagrams.items);
      // Closes row m, which the extremes below read back.
      r.memberDiagrams.EndRow();
      r.memberExtremes[m] = FindDiagramExtremes(r.memberDiagrams[m], r.memberEndForces[m]);
    }
    FormReactions(model, solved.sums, solved.loads.nodal, solved.displacements, r.reactions);
    r.equilibriumResidual = EquilibriumResidual(model, freedoms, solved.sums, solved.loads.nodal,
                                                solved.displacements, solved.largestLoad);
  }
}

}  // namespace planeframe
