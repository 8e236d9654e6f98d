#include "frame_analysis/analyse_frame.h"

#include <cmath>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "frame_analysis/assemble_frame_stiffness.h"
#include "frame_analysis/case_loads.h"
#include "frame_analysis/combine_results.h"
#include "frame_analysis/factor_frame_stiffness.h"
#include "frame_analysis/form_envelope.h"
#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/member_properties.h"
#include "frame_analysis/order_nodes.h"
#include "frame_analysis/recover_case_results.h"
#include "frame_analysis/refine_solution.h"

namespace planeframe {
namespace {

constexpr const char* FreedomName[] = {"u (x displacement)", "v (y displacement)",
                                       "r (rotation)"};

FrameMechanism MechanismAt(int freedom) {
  FrameMechanism m;
  m.found = true;
  m.node = freedom / 3 + 1;
  m.freedom = freedom % 3;
  char text[200];
  std::snprintf(text, sizeof text,
                "the structure is unstable (a mechanism or a missing support): it has no "
                "stiffness against %s at node %d",
                FreedomName[m.freedom], m.node);
  m.message = text;
  return m;
}

}  // namespace

FrameResults AnalyseFrame(const FrameModel& model) {
  FrameResults results;
  const std::vector<MemberProperties> members = FormMemberProperties(model);
  const FrameFreedoms freedoms = NumberFrameFreedoms(model, FillReducingNodeOrder(model));
  const Eigen::Index order = static_cast<Eigen::Index>(freedoms.freedomOf.size());
  const std::size_t caseCount = model.loadCases.size();

  // The factors live while the cases are solved and refined, and are
  // freed before the results are built.
  std::vector<SolvedCase> solved(caseCount);
  Eigen::MatrixXd rhs(order, static_cast<Eigen::Index>(caseCount));
  results.cases.resize(caseCount);
  {
    FrameSolver solver;
    if (order > 0) {
      const FrameMatrix k = AssembleFrameStiffness(model, members, freedoms);
      Eigen::VectorXd mode;
      if (!FactorFrameStiffness(k, solver, mode)) {
        results.cases.clear();
        results.mechanism = MechanismAt(NamedFreedomOf(k, freedoms, mode));
        return results;
      }
    }
    // Every case a column of one right-hand side, solved with the one factorisation.
    MemberActions actions;
    for (std::size_t c = 0; c < caseCount; ++c) {
      const Eigen::Index column = static_cast<Eigen::Index>(c);
      FormCaseLoads(model, model.loadCases[c], members, freedoms, actions, solved[c].loads,
                    rhs.col(column));
      solved[c].largestLoad = order > 0 ? rhs.col(column).cwiseAbs().maxCoeff() : 0.0;
    }
    Eigen::MatrixXd displacements(order, static_cast<Eigen::Index>(caseCount));
    if (order > 0) {
      displacements = solver.solve(rhs);
      if (solver.info() != Eigen::Success) {
        results.cases.clear();
        results.mechanism = MechanismAt(freedoms.freedomOf[0]);
        return results;
      }
    }
    RefineSolution(model, members, freedoms, solver, displacements, solved, results.cases);
  }
  // The end forces hold the fixed-end forces from here on.
  for (SolvedCase& s : solved) std::vector<EndVector>().swap(s.loads.fixedEnd);
  RecoverCaseResults(model, members, freedoms, solved, results.cases);

  results.combinations.resize(model.combinations.size());
  for (std::size_t c = 0; c < model.combinations.size(); ++c) {
    CombineCaseResults(model, members, freedoms, model.combinations[c], solved, rhs,
                       results.cases, results.combinations[c]);
  }
  results.envelopes.resize(model.envelopes.size());
  for (std::size_t e = 0; e < model.envelopes.size(); ++e) {
    FormEnvelope(model.envelopes[e], results.combinations, results.envelopes[e]);
  }
  return results;
}

void ReleaseMemberDiagrams(FrameResults& results) {
  std::size_t freed = 0;
  for (std::vector<FrameResult>* list : {&results.cases, &results.combinations}) {
    for (FrameResult& r : *list) {
      freed += r.memberDiagrams.items.capacity() * sizeof(MemberPiece);
      r.memberDiagrams = {};
    }
  }
  for (EnvelopeResult& e : results.envelopes) {
    freed += e.memberStations.items.capacity() * sizeof(EnvelopeStation);
    e.memberStations = {};
  }
#if defined(__GLIBC__)
  // glibc keeps freed small blocks for the process, and whatever is built
  // next (results.json's text) in large memory of its own: a large frame's
  // diagrams are given back. A small frame's are kept for reuse, since
  // giving memory back and touching it again costs more than it saves.
  if (freed > (std::size_t{64} << 20)) malloc_trim(0);
#else
  (void)freed;
#endif
}

}  // namespace planeframe
