#include "frame_analysis/factor_frame_stiffness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace planeframe {
namespace {

// The mode through the pivot at position p of a complete factorisation:
// L'x = e_p (x zero beyond p), back in k's order.
Eigen::VectorXd ModeFromFactors(const FrameSolver& solver, int p) {
  const Eigen::Index order = solver.rows();
  Eigen::VectorXd x = Eigen::VectorXd::Zero(order);
  x(p) = 1.0;
  solver.matrixU().solveInPlace(x);
  return solver.permutationPinv() * x;
}

// The same when the factorisation stopped at p (an exact zero pivot): the
// factors beyond are not formed, so the block of the freedoms before p, in
// the elimination's order, is factored again alone and the mode solved
// from it: the freedoms before p moving with p as they must.
Eigen::VectorXd ModeAtBreak(const FrameMatrix& k, const FrameSolver& solver, int p) {
  const Eigen::Index order = k.rows();
  const auto& position = solver.permutationP().indices();
  Eigen::VectorXd x = Eigen::VectorXd::Zero(order);
  x(p) = 1.0;
  if (p > 0) {
    std::vector<Eigen::Triplet<double, int>> entries;
    Eigen::VectorXd coupling = Eigen::VectorXd::Zero(p);
    for (int column = 0; column < k.outerSize(); ++column) {
      for (FrameMatrix::InnerIterator it(k, column); it; ++it) {
        const int a = position(it.row()), b = position(it.col());
        if (a < p && b < p) {
          entries.emplace_back(std::min(a, b), std::max(a, b), it.value());
        } else if (a == p && b < p) {
          coupling(b) += it.value();
        } else if (b == p && a < p) {
          coupling(a) += it.value();
        }
      }
    }
    FrameMatrix before(p, p);
    before.setFromTriplets(entries.begin(), entries.end());
    Eigen::SimplicialLDLT<FrameMatrix, Eigen::Upper, Eigen::NaturalOrdering<int>> lead(before);
    if (lead.info() == Eigen::Success) x.head(p) = lead.solve(-coupling);
  }
  return solver.permutationPinv() * x;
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

int NamedUnknownOf(const FrameMatrix& k, const Eigen::VectorXd& mode) {
  const Eigen::VectorXd diagonal = k.diagonal();
  double largest = 0.0;
  for (Eigen::Index u = 0; u < mode.size(); ++u) {
    largest = std::max(largest, std::abs(mode(u)) * std::sqrt(diagonal(u)));
  }
  for (Eigen::Index u = mode.size(); u-- > 0;) {
    const double moved = std::abs(mode(u)) * std::sqrt(diagonal(u));
    if ((diagonal(u) == 0.0 && mode(u) != 0.0) || (moved > 0.0 && moved >= 1e-6 * largest)) {
      return static_cast<int>(u);
    }
  }
  return 0;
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
  const auto& original = solver.permutationPinv().indices();
  const int order = static_cast<int>(k.rows());
  int checked = 0;
  for (int position = 0; position < order; ++position) {
    const double pivot = pivots(position);
    const double own = diagonal(original(position));
    if (!(pivot > 0.0)) {
      mechanism = complete ? ModeFromFactors(solver, position) : ModeAtBreak(k, solver, position);
      return false;
    }
    if (pivot < SuspectPivotRatio * own && checked < MostModesChecked) {
      ++checked;
      Eigen::VectorXd mode = ModeFromFactors(solver, position);
      if (MechanismResidualOf(k, mode) < MechanismResidual) {
        mechanism = std::move(mode);
        return false;
      }
    }
  }
  return true;
}

}  // namespace planeframe
