// The partitioned solution: displacements and support reactions from the
// assembled stiffness matrix and the load vector.
#pragma once

#include <cstdint>

#include "driver/model_store.h"

namespace planeframe {

// Copies the free-free block K_ff (the leading FreeDofCount square of
// GlobalStiffness) into a work array of the solution, inverts it there with
// InvertInPlace, and fills, by global freedom 1..3*NodeCount:
//   Displacements: K_ff^-1 (P_f - K_fr d_r) at free freedoms, d_r = 0.0 at
//   restrained ones;
//   Reactions: K_rf d_f + K_rr d_r - P_r at restrained freedoms, P_f - P_f
//   (exactly 0.0 for finite loads) at free ones.
// Returns 0 when all FreeDofCount pivots passed (also when there is none),
// else the position k of the pivot at which elimination stopped; the outputs
// are then computed from the partly reduced block and are meaningless. It
// refuses nothing and reports nothing.
int SolvePartitioned(const StiffnessMatrix& GlobalStiffness, const DofReals& LoadVector,
                     DofReals& Displacements, const DofNumbers& FixedDofList,
                     const DofNumbers& FreeDofList, const std::int32_t& FixedDofCount,
                     const std::int32_t& FreeDofCount, const std::int32_t& NodeCount,
                     DofReals& Reactions);

}  // namespace planeframe
