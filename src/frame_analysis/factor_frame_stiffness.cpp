#include "frame_analysis/factor_frame_stiffness.h"

#include <algorithm>
#include <cmath>

namespace planeframe {
namespace {

// The mode through the pivot of unknown p of a complete factorisation:
// L'x = e_p (x zero beyond p).
Eigen::VectorXd ModeFromFactors(const FrameSolver& solver, int p) {
  Eigen::VectorXd x = Eigen::VectorXd::Zero(solver.rows());
  x(p) = 1.0;
  solver.matrixU().solveInPlace(x);
  return x;
}

// The same when the factorisation stopped at p (an exact zero pivot): the
// factors beyond are not formed, so the block of the unknowns before p is
// factored again alone and the mode solved from it: the unknowns before p
// moving with p as they must.
Eigen::VectorXd ModeAtBreak(const FrameMatrix& k, int p) {
  Eigen::VectorXd x = Eigen::VectorXd::Zero(k.rows());
  x(p) = 1.0;
  if (p > 0) {
    const FrameMatrix before = k.topLeftCorner(p, p);
    const Eigen::VectorXd coupling = k.block(0, p, p, 1);
    Eigen::SimplicialLDLT<FrameMatrix, Eigen::Upper, Eigen::NaturalOrdering<int>> lead(before);
    if (lead.info() == Eigen::Success) x.head(p) = lead.solve(-coupling);
  }
  return x;
}

}  // namespace

double MechanismResidualOf(const FrameMatrix& k, const Eigen::VectorXd& mode) {
  const Eigen::VectorXd forces = k.selfadjointView<Eigen::Upper>() * mode;
  double force = 0.0, displacement = 0.0;
  for (Eigen::Index u = 0; u < k.rows(); ++u) {
    const double scale = std::sqrt(k.coeff(u, u));
    if (scale > 0.0) force = std::max(force, std::abs(forces(u)) / scale);
    displacement = std::max(displacement, std::abs(mode(u)) * scale);
  }
  return displacement > 0.0 ? force / displacement : 0.0;
}

int NamedFreedomOf(const FrameMatrix& k, const FrameFreedoms& freedoms, const Eigen::VectorXd& mode) {
  const Eigen::VectorXd diagonal = k.diagonal();
  double largest = 0.0;
  for (Eigen::Index u = 0; u < mode.size(); ++u) {
    largest = std::max(largest, std::abs(mode(u)) * std::sqrt(diagonal(u)));
  }
  int named = -1;
  for (Eigen::Index u = 0; u < mode.size(); ++u) {
    const double moved = std::abs(mode(u)) * std::sqrt(diagonal(u));
    if ((diagonal(u) == 0.0 && mode(u) != 0.0) || (moved > 0.0 && moved >= 1e-6 * largest)) {
      named = std::max(named, freedoms.freedomOf[u]);
    }
  }
  return named >= 0 ? named : freedoms.freedomOf.front();
}

bool FactorFrameStiffness(const FrameMatrix& k, FrameSolver& solver, Eigen::VectorXd& mechanism) {
  solver.analyzePattern(k);
  if (solver.info() != Eigen::Success) {
    mechanism = Eigen::VectorXd::Unit(k.rows(), 0);
    return false;
  }
  solver.factorize(k);
  // A zero pivot stops the factorisation there (info() NumericalIssue); its
  // D then holds the pivots up to that one, which the walk below reaches.
  const bool complete = solver.info() == Eigen::Success;
  const Eigen::VectorXd diagonal = k.diagonal();
  const Eigen::VectorXd pivots = solver.vectorD();
  const int order = static_cast<int>(k.rows());
  int checked = 0;
  for (int u = 0; u < order; ++u) {
    const double pivot = pivots(u);
    if (!(pivot > 0.0)) {
      mechanism = complete ? ModeFromFactors(solver, u) : ModeAtBreak(k, u);
      return false;
    }
    if (pivot < SuspectPivotRatio * diagonal(u) && checked < MostModesChecked) {
      ++checked;
      Eigen::VectorXd mode = ModeFromFactors(solver, u);
      if (MechanismResidualOf(k, mode) < MechanismResidual) {
        mechanism = std::move(mode);
        return false;
      }
    }
  }
  return true;
}

}  // namespace planeframe
