/*
 * Improves a solved set of displacements by solving again for the forces it leaves unbalanced.
 * Each pass spreads x over all freedoms, forms the end forces and sums from that, and measures the
 * residual. x, the cases' displacements and the end forces are kept in step, so whichever way the
 * loop ends they describe the same solution.
 */
#include "frame_analysis/refine_solution.h"

#include <algorithm>
#include <cmath>

#include "frame_analysis/member_end_forces.h"
#include "frame_analysis/node_balance.h"

namespace planeframe {
namespace {

void Spread(const FrameModel& model, const FrameFreedoms& freedoms, const Eigen::MatrixXd& x,
            std::vector<SolvedCase>& solved) {
  for (std::size_t c = 0; c < solved.size(); ++c) {
    SolvedCase& s = solved[c];
    // Fixed freedoms take their values from this starting vector, since the loop below writes only
    // the unknown ones; an empty list stands for zero everywhere.
    if (s.loads.prescribed.empty()) {
      s.displacements.assign(3 * model.nodes.size(), 0.0);
    } else {
      s.displacements = s.loads.prescribed;
    }
    for (Eigen::Index u = 0; u < x.rows(); ++u) {
      s.displacements[freedoms.freedomOf[u]] = x(u, static_cast<Eigen::Index>(c));
    }
  }
}

// The end forces of every case, and their unbalanced forces into r;
// returns the largest residual.
double Unbalanced(const FrameModel& model, const std::vector<MemberProperties>& members,
                  const FrameFreedoms& freedoms, std::vector<SolvedCase>& solved,
                  std::vector<FrameResult>& results, Eigen::MatrixXd& r) {
  FormMemberEndForces(members, solved, results);
  double worst = 0.0;
  for (std::size_t c = 0; c < solved.size(); ++c) {
    const SolvedCase& s = solved[c];
    double largest = 0.0;
    for (Eigen::Index u = 0; u < r.rows(); ++u) {
      const double f = UnbalancedAt(model, freedoms.freedomOf[u], s.sums, s.loads.nodal, s.displacements);
      r(u, static_cast<Eigen::Index>(c)) = f;
      largest = std::max(largest, std::abs(f));
    }
    // A case without load has no relative residual, but its unbalanced forces still stand in r.
    if (s.largestLoad > 0.0) worst = std::max(worst, largest / s.largestLoad);
  }
  return worst;
}

}  // namespace

void RefineSolution(const FrameModel& model, const std::vector<MemberProperties>& members,
                    const FrameFreedoms& freedoms, const FrameSolver& solver,
                    Eigen::MatrixXd& x, std::vector<SolvedCase>& solved,
                    std::vector<FrameResult>& results) {
  Spread(model, freedoms, x, solved);
  Eigen::MatrixXd r(x.rows(), x.cols());
  double worst = Unbalanced(model, members, freedoms, solved, results, r);
  for (int step = 0; step < MostRefinementSteps && worst > RefinedResidual; ++step) {
    const Eigen::MatrixXd correction = solver.solve(r);
    // x is still unchanged here, so the results of the previous pass remain valid.
    if (solver.info() != Eigen::Success) break;
    x += correction;
    Spread(model, freedoms, x, solved);
    const double before = worst;
    worst = Unbalanced(model, members, freedoms, solved, results, r);
    // Written as a negation so that a NaN residual also counts as no improvement. The end forces
    // have to be formed again after the step is undone, because the last pass overwrote them.
    if (!(worst < before)) {
      // Rounding rules the residual now: the step is taken back.
      x -= correction;
      Spread(model, freedoms, x, solved);
      FormMemberEndForces(members, solved, results);
      break;
    }
    // A slow step is kept but ends the loop: from 8e-9, a fall to 5e-9 stops here, while 3e-9 goes
    // on.
    if (!(worst <= 0.5 * before)) break;
  }
}

}  // namespace planeframe
