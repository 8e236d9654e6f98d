// The partitioned solution: displacements and support reactions from the
// assembled stiffness matrix and the load vector.
#pragma once

#include <cstdint>

#include "analysis/factor_envelope.h"
#include "analysis/invert_in_place.h"
#include "analysis/residuals.h"
#include "model/model_store.h"

namespace planeframe {

// The largest relative error of the displacements that is accepted from an
// elimination, as estimated by one step of iterative refinement.
inline constexpr double ErrorLimit = 1.0e-3;

// How a frame that the accuracy guard solves again is solved in double
// precision: by factoring K_ff within its envelope, inverting it whole only
// for a frame that the factors cannot decide as the inversion would (what
// the program runs), or always by inverting it whole with
// InvertInPlace<double> (the reference that the factorization is compared
// with). Both let the same frames stand and fail, at the same freedom (the
// factors decide only a frame far from the limit), and refine to the same
// displacements but for the last bit.
enum class GuardedSolve { Factorization, Inversion };

// The choices of a solution, passed by the run, the tests and the benchmark.
struct SolveOptions {
  EliminationOptions elimination;  // of the inversions
  GuardedSolve guardedSolve = GuardedSolve::Factorization;
};

// The work arrays of the solution (about 930 KB, so never on the stack): the
// run owns one and ResetRun zeroes it. Every solution writes each entry it
// reads, so one workspace serves any number of solutions in turn.
struct SolveWorkspace {
  // K_ff and then its inverse or factors. Only the leading F x F block is
  // used: inverting it as a block of order F touches exactly the entries,
  // and stops at exactly the pivot, that an inversion of the whole
  // zero-padded 300 x 300 array would give there, at a fraction of the work.
  StiffnessMatrix FreeBlock;
  // t = K_fr d_r, d_f, p_f, r1 = K_rf d_f, r2 = K_rr d_r (by position), the
  // restrained displacements d_r, and Q by global freedom.
  double Coupling[MaxDofs + 1];
  double FreeDisplacements[MaxDofs + 1];
  double FreeLoads[MaxDofs + 1];
  double ReactionFromFree[MaxDofs + 1];
  double ReactionFromFixed[MaxDofs + 1];
  double FixedDisplacements[MaxDofs + 1];
  double ReactionTotal[MaxDofs + 1];
  // The right-hand side b = P_f - t, and the vectors of the refinement.
  double RightHandSide[MaxDofs + 1];
  double Residual[MaxDofs + 1];
  double Correction[MaxDofs + 1];
  // For a guarded frame: the non-zeros of K_ff and the envelope of its
  // factors.
  StiffnessPattern Pattern;
  Envelope FactorEnvelope;
};

// Copies the free-free block K_ff (the leading FreeDofCount square of
// GlobalStiffness) into the workspace, inverts it there with InvertInPlace
// (pivots and multipliers rounded to single precision), and fills, by global
// freedom 1..3*NodeCount:
//   Displacements: K_ff^-1 (P_f - K_fr d_r) at free freedoms, d_r = 0.0 at
//   restrained ones;
//   Reactions: K_rf d_f + K_rr d_r - P_r at restrained freedoms, P_f - P_f
//   (exactly 0.0 for finite loads) at free ones.
// The error of the free displacements is then estimated by one step of
// iterative refinement. Above ErrorLimit the displacements are solved again
// in full double precision (options.guardedSolve), judged by the same
// one-step estimate against ErrorLimit, and refined with compensated
// residuals over the non-zeros of K_ff. Nothing is reported here.
SolveOutcome SolvePartitioned(const ModelStore& s, DofReals& Displacements, DofReals& Reactions, SolveWorkspace& workspace, const SolveOptions& options);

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
