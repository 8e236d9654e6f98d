// The one factorisation of a frame model's stiffness matrix, K = LDL', in
// the order of its unknowns (already fill-reducing: FillReducingNodeOrder),
// every step's info() checked, and the pivots of D judged for a mechanism.
#pragma once

#include <Eigen/SparseCholesky>

#include "frame_analysis/assemble_frame_stiffness.h"
#include "frame_analysis/frame_freedoms.h"

namespace planeframe {

using FrameSolver = Eigen::SimplicialLDLT<FrameMatrix, Eigen::Upper, Eigen::NaturalOrdering<int>>;

// A pivot is judged against its row's diagonal entry in K: their ratio is
// the share of that freedom's own stiffness left to it when the freedoms
// eliminated before it move as they must. A pivot that is zero, negative or
// NaN is a mechanism. A positive one below SuspectPivotRatio may be one:
// rounding leaves up to some 1e-16 times the condition of the freedoms
// eliminated before it there (measured: 1e-17 to 3e-9 on mechanisms of
// regular frames up to 60 storeys), while a stable frame's smallest ratios
// are physical (a tall slender frame 5e-8, a member 10^12 times stiffer
// than the rest 1e-12). So its mode, the displacements that the freedoms
// eliminated before it take when it moves alone, is put to the assembled
// matrix: a mechanism's mode meets forces of rounding only (at most 6e-12
// of its stiffness measured), a stable frame's mode the forces of its
// stiffness (at least 4e-8 measured). MechanismResidual lies between.
inline constexpr double SuspectPivotRatio = 1e-8;
inline constexpr double MechanismResidual = 1e-9;
// Each mode checked costs a solve with the factors: past this many a
// positive pivot stands.
inline constexpr int MostModesChecked = 64;

// Orders and factors k (the upper triangle, as AssembleFrameStiffness
// gives it) into solver. Returns true when the frame stands; otherwise
// false with mechanism, per unknown (k's rows), the mode of the first pivot
// in the elimination's order found to be a mechanism, and the solver must
// not be used.
bool FactorFrameStiffness(const FrameMatrix& k, FrameSolver& solver, Eigen::VectorXd& mechanism);

// How far mode is from a mechanism of k: the largest force K·mode at a
// freedom over the largest displacement, each scaled by the square root of
// the freedom's diagonal entry (so that forces and moments, lengths and
// rotations compare), 0 for a mode of no displacement.
double MechanismResidualOf(const FrameMatrix& k, const Eigen::VectorXd& mode);

// The freedom (3 * node + k) a mechanism is named by: of the unknowns that
// move in mode (displacement scaled as above at least 1e-6 of the largest,
// or any displacement of a freedom without stiffness), the last in the
// nodes' order, so that a mechanism of one mode is named as planeframe's
// elimination in the nodes' order finds it.
int NamedFreedomOf(const FrameMatrix& k, const FrameFreedoms& freedoms, const Eigen::VectorXd& mode);

}  // namespace planeframe
