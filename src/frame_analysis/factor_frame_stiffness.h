// The one factorisation of a frame model's stiffness matrix: a fill-reducing
// ordering (approximate minimum degree), then K = P'LDL'P, every step's
// info() checked, and the pivots of D judged for a mechanism.
#pragma once

#include <Eigen/SparseCholesky>

#include "frame_analysis/assemble_frame_stiffness.h"

namespace planeframe {

using FrameSolver = Eigen::SimplicialLDLT<FrameMatrix, Eigen::Upper, Eigen::AMDOrdering<int>>;

// A pivot of D stands when it exceeds this fraction of its row's diagonal
// entry in K: the stiffness left to a freedom when the freedoms eliminated
// before it move as they must. A mechanism leaves only rounding there, some
// 1e-16 of the terms cancelled and up to about 1e-13 of the diagonal on a
// long chain of hinged members; a stable frame keeps far more (a cantilever
// of n members keeps about 1 / (8 n^3) at its tip: 1e-10 with a thousand
// members). Zero, negative and NaN pivots fail.
inline constexpr double MechanismPivotRatio = 1e-12;

// Orders and factors k (the upper triangle, as AssembleFrameStiffness
// gives it) into solver. Returns -1 when every pivot stands, or else the
// unknown (k's row, before the ordering) of the first pivot in the
// elimination's order that fails; the solver must not be used then.
int FactorFrameStiffness(const FrameMatrix& k, FrameSolver& solver);

}  // namespace planeframe
