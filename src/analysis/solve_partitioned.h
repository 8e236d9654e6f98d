// The partitioned solution: displacements and support reactions from the
// assembled stiffness matrix and the load vector.
#pragma once

#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

// The largest relative error of the displacements that is accepted from an
// elimination, as estimated by one step of iterative refinement.
inline constexpr double ErrorLimit = 1.0e-3;

// Copies the free-free block K_ff (the leading FreeDofCount square of
// GlobalStiffness) into a work array of the solution, inverts it there with
// InvertInPlace (pivots and multipliers rounded to single precision), and
// fills, by global freedom 1..3*NodeCount:
//   Displacements: K_ff^-1 (P_f - K_fr d_r) at free freedoms, d_r = 0.0 at
//   restrained ones;
//   Reactions: K_rf d_f + K_rr d_r - P_r at restrained freedoms, P_f - P_f
//   (exactly 0.0 for finite loads) at free ones.
// The error of the free displacements is then estimated by one step of
// iterative refinement. Above ErrorLimit the displacements are solved again
// with the elimination in full double precision, and used when that
// solution's own estimate is within the limit. Nothing is reported here.
SolveOutcome SolvePartitioned(const ModelStore& s, DofReals& Displacements, DofReals& Reactions);

// One step of iterative refinement for d, a solution of K d = b obtained with
// inverse, an approximate inverse of K (both n x n, column by column with
// leading dimension MaxDofs, indices from 1 in the vectors): residual =
// b - K d, correction = inverse * residual, every sum from 0.0 in ascending
// index order. Returns max|correction| / max|d|, the estimated relative
// error of d, or a value that is not finite when d is zero or the
// arithmetic overflowed. residual and correction need room for n + 1.
double EstimateSolutionError(const StiffnessMatrix& K, const StiffnessMatrix& inverse, int n,
                             const double* b, const double* d, double* residual,
                             double* correction);

}  // namespace planeframe
