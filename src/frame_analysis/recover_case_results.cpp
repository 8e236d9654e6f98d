#include "frame_analysis/recover_case_results.h"

#include "frame_analysis/member_diagram.h"
#include "frame_analysis/member_end_forces.h"
#include "frame_analysis/member_end_row.h"
#include "frame_analysis/member_stiffness.h"
#include "frame_analysis/node_balance.h"

namespace planeframe {

void DisplacementsInGlobalAxes(const FrameFreedoms& freedoms, const std::vector<double>& values,
                               std::vector<std::array<double, 3>>& displacements) {
  const std::size_t nodeCount = freedoms.supportAxes.size();
  displacements.resize(nodeCount);
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const std::array<double, 2> d =
        ToGlobalAxes(freedoms.supportAxes[n], values[3 * n], values[3 * n + 1]);
    displacements[n] = {d[0], d[1], values[3 * n + 2]};
  }
}

void RecoverCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const std::vector<SolvedCase>& cases,
                        std::vector<FrameResult>& results) {
  const std::size_t caseCount = cases.size();
  const std::size_t memberCount = members.size();
  std::vector<std::vector<double>> sums(caseCount);
  for (std::size_t c = 0; c < caseCount; ++c) {
    FrameResult& r = results[c];
    r.name = model.loadCases[c].name;
    DisplacementsInGlobalAxes(freedoms, cases[c].displacements, r.displacements);
    r.memberEndForces.resize(memberCount);
    r.memberDiagrams.resize(memberCount);
    r.memberExtremes.resize(memberCount);
    sums[c].assign(3 * model.nodes.size(), 0.0);
  }

  MemberActions actions;
  std::vector<double> breaks;
  for (std::size_t m = 0; m < memberCount; ++m) {
    const MemberProperties& p = members[m];
    const EndMatrix k = MemberStiffness(p);
    for (std::size_t c = 0; c < caseCount; ++c) {
      const SolvedCase& solved = cases[c];
      const EndVector d = EndValues(p, solved.displacements);
      EndVector f = DeformationForces(p, k, d);
      if (!solved.loads.fixedEnd.empty()) {
        for (int a = 0; a < 6; ++a) f[a] += solved.loads.fixedEnd[m][a];
      }
      const EndVector l = ToMemberAxes(p, d);
      FrameResult& r = results[c];
      r.memberEndForces[m] = EndRowOf(f);
      AddEndForcesAtNodes(p, f, sums[c]);
      GatherMemberActions(model.loadCases[c], solved.loads.index, static_cast<int>(m), p, actions);
      BuildMemberDiagram(p, actions, f, l, breaks, r.memberDiagrams[m]);
      r.memberExtremes[m] = FindDiagramExtremes(r.memberDiagrams[m], r.memberEndForces[m]);
    }
  }

  for (std::size_t c = 0; c < caseCount; ++c) {
    const SolvedCase& solved = cases[c];
    FrameResult& r = results[c];
    FormReactions(model, sums[c], solved.loads.nodal, solved.displacements, r.reactions);
    r.equilibriumResidual = EquilibriumResidual(model, freedoms, sums[c], solved.loads.nodal,
                                                solved.displacements, solved.largestLoad);
  }
}

}  // namespace planeframe
