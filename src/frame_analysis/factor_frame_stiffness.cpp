#include "frame_analysis/factor_frame_stiffness.h"

namespace planeframe {

int FactorFrameStiffness(const FrameMatrix& k, FrameSolver& solver) {
  solver.analyzePattern(k);
  if (solver.info() != Eigen::Success) return 0;
  solver.factorize(k);
  // A zero pivot stops the factorisation there (info() NumericalIssue); its
  // D then holds the pivots up to that one, which the walk below finds.
  const bool complete = solver.info() == Eigen::Success;
  const Eigen::VectorXd diagonal = k.diagonal();
  const auto& pivots = solver.vectorD();
  const auto& original = solver.permutationPinv().indices();
  const int order = static_cast<int>(k.rows());
  for (int position = 0; position < order; ++position) {
    const int row = original(position);
    const double pivot = pivots(position);
    if (!(pivot > MechanismPivotRatio * diagonal(row))) return row;
  }
  // Not reached when a zero pivot stopped it: that pivot fails above.
  return complete ? -1 : 0;
}

}  // namespace planeframe
