// The state of a member between its ends, from the solved end forces and
// displacements and the member's own uniform load: internal forces, the
// elastic curve, and their extremes. What planeframe prints only at the ends.
//
// x runs along the member from end i (0) to end j (L). Internal forces use
// the signs of the member table of "output.dat": N positive in compression
// (N(0) = N1, N(L) = N2), V as S1 and S2, M as M1 and M2 (positive M puts
// the member's right-hand side, walking from i to j, in tension).
#pragma once

#include "model/model_store.h"

namespace planeframe {

struct SectionForces {
  double N;  // tf
  double V;  // tf
  double M;  // tf m
};

// Internal forces of member m at x, 0 <= x <= L: exact for the uniform load
// (V linear, M quadratic, N linear), equal to the table values at both ends.
SectionForces SectionForcesAt(const ModelStore& s, int m, double x);

// Displacement of the member's axis at x in global axes (m): the end
// displacements and rotations interpolated with the cubic shape functions
// (linear along the member for the axial part), plus what the member's own
// load adds between its ends, its axial and transverse parts both. Equals
// the nodes' displacements at x = 0 and x = L.
struct Deflection {
  double u;  // along global x
  double v;  // along global y
};
Deflection DeflectionAt(const ModelStore& s, int m, double x);

// The largest and the smallest value of a quantity along a member, with
// their positions from end i (an end when the extreme lies there; the first
// such position when several tie).
struct Extreme {
  double max;
  double xMax;
  double min;
  double xMin;
};

struct MemberExtremes {
  Extreme M;
  Extreme V;
  Extreme N;
};

MemberExtremes FindMemberExtremes(const ModelStore& s, int m);

}  // namespace planeframe
