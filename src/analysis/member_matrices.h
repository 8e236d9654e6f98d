// Per-member matrices of the direct stiffness method: the member stiffness in
// member axes, the rotation from global into member axes, and the fixed-end
// load vector of a uniform member load. Member m runs from node
// i = MemberNodes(1, m) to node j = MemberNodes(2, m); its x axis points from
// i to j and its y axis a quarter turn further counterclockwise. End
// quantities are ordered axial, transverse, rotation at i, then the same at j.
//
// None of them checks its input: a member of zero length divides by zero and
// yields infinities or NaN without a message. Each overwrites its whole output.
#pragma once

#include "model/model_store.h"

namespace planeframe {

// Fills LocalStiffness with the 6 x 6 stiffness of member m in member axes
// from its length and MemberEA(m), MemberEI(m); exactly symmetric, with exact
// zeros where axial and bending terms do not couple.
void FormLocalStiffness(const ModelStore& s, int m, Matrix6& LocalStiffness);

// Fills RotationMatrix with diag(R, R), R = [[c, s, 0], [-s, c, 0], [0, 0, 1]],
// the direction cosines of member m: member-axis end displacements are
// RotationMatrix times the global ones.
void FormRotationMatrix(const ModelStore& s, int m, Matrix6& RotationMatrix);

// Fills q with the member-axis fixed-end load vector of member m's load of
// w = MemberUdl(m) per metre acting along global +y: half of each member-axis component at
// each end as force, and the end moments +(w c) L^2/12 at i, -(w c) L^2/12 at j.
void FormFixedEndLoads(const ModelStore& s, int m, Vector6& q);

}  // namespace planeframe
