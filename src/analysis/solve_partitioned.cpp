#include "analysis/solve_partitioned.h"

#include "analysis/invert_in_place.h"

namespace planeframe {
namespace {

// K_ff and then its inverse. Only the leading F x F block is used: inverting
// it as a block of order F touches exactly the entries, and stops at exactly
// the pivot, that an inversion of the whole zero-padded 300 x 300 array would
// give there, at a fraction of the work.
StiffnessMatrix FreeBlock;

// Work vectors: t = K_fr d_r, d_f, p_f, r1 = K_rf d_f, r2 = K_rr d_r (by
// position), the restrained displacements d_r, and Q by global freedom.
double Coupling[MaxDofs + 1];
double FreeDisplacements[MaxDofs + 1];
double FreeLoads[MaxDofs + 1];
double ReactionFromFree[MaxDofs + 1];
double ReactionFromFixed[MaxDofs + 1];
double FixedDisplacements[MaxDofs + 1];
double ReactionTotal[MaxDofs + 1];

}  // namespace

int SolvePartitioned(const StiffnessMatrix& GlobalStiffness, const DofReals& LoadVector,
                     DofReals& Displacements, const DofNumbers& FixedDofList,
                     const DofNumbers& FreeDofList, const std::int32_t& FixedDofCount,
                     const std::int32_t& FreeDofCount, const std::int32_t& NodeCount,
                     DofReals& Reactions) {
  const int N = 3 * NodeCount;
  const int F = FreeDofCount;
  const int R = FixedDofCount;
  const DofReals& P = LoadVector;
  double* t = Coupling;
  double* df = FreeDisplacements;
  double* pf = FreeLoads;
  double* r1 = ReactionFromFree;
  double* r2 = ReactionFromFixed;
  double* dr = FixedDisplacements;
  double* Q = ReactionTotal;

  for (int g = 1; g <= N; ++g) {
    Displacements(g) = 0.0;
    Q[g] = 0.0;
    Reactions(g) = 0.0;
  }
  // The supports do not move, but the terms in d_r are still formed: with an
  // infinite stiffness entry, infinity times 0.0 is NaN, not zero.
  for (int j = 1; j <= R; ++j) dr[j] = 0.0;

  // The sums below run column by column, down contiguous memory; each one
  // still starts at 0.0 and adds its terms in ascending j.
  for (int i = 1; i <= F; ++i) t[i] = 0.0;
  for (int j = 1; j <= R; ++j) {
    for (int i = 1; i <= F; ++i) t[i] += GlobalStiffness(i, F + j) * dr[j];
  }

  for (int j = 1; j <= F; ++j) {
    for (int i = 1; i <= F; ++i) FreeBlock(i, j) = GlobalStiffness(i, j);
  }
  const int stoppedAt = InvertInPlace(FreeBlock.data, MaxDofs, F);

  for (int i = 1; i <= F; ++i) df[i] = 0.0;
  for (int j = 1; j <= F; ++j) {
    const double freeLoad = P(FreeDofList(j)) - t[j];
    for (int i = 1; i <= F; ++i) df[i] += FreeBlock(i, j) * freeLoad;
  }
  for (int j = 1; j <= F; ++j) pf[j] = P(FreeDofList(j));

  for (int i = 1; i <= R; ++i) {
    r1[i] = 0.0;
    r2[i] = 0.0;
  }
  for (int j = 1; j <= F; ++j) {
    for (int i = 1; i <= R; ++i) r1[i] += GlobalStiffness(F + i, j) * df[j];
  }
  for (int j = 1; j <= R; ++j) {
    for (int i = 1; i <= R; ++i) r2[i] += GlobalStiffness(F + i, F + j) * dr[j];
  }

  for (int j = 1; j <= F; ++j) {
    Q[FreeDofList(j)] = pf[j];
    Displacements(FreeDofList(j)) = df[j];
  }
  for (int i = 1; i <= R; ++i) {
    Q[FixedDofList(i)] = r1[i] + r2[i];
    Displacements(FixedDofList(i)) = dr[i];
  }
  for (int g = 1; g <= N; ++g) Reactions(g) = Q[g] - P(g);
  return stoppedAt;
}

}  // namespace planeframe
