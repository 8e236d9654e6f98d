// A member's diagram: its axial force, shear force and bending moment and
// the displacement of its axis, as exact polynomials on the pieces between
// its breakpoints, and their extremes.
#pragma once

#include <vector>

#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_actions.h"
#include "frame_analysis/member_properties.h"

namespace planeframe {

// Appends to pieces those of member p under actions, from the forces
// f that the nodes exert on its ends and its end displacements l (both in
// member axes). Breakpoints: the ends, every point action and both ends of
// every line action inside the member, equal positions taken once. From
// end i: N = N1 + the axial loads, V = S1 + the transverse loads, M = M1 +
// the integral of V less the moments (a counterclockwise moment C lowers M
// by C); u' = -N/EA + the free thermal strain; v'' = M/EI + the free
// thermal curvature, from v and v' of end i (v' the node's rotation at a
// rigid end, and at a hinged end the slope that brings v to end j's). A
// point action at x = 0 acts on the first piece, one at x = L on none (the
// end forces hold both). breaks is work space.
void BuildMemberDiagram(const MemberProperties& p, const MemberActions& actions,
                        const EndVector& f, const EndVector& l, std::vector<double>& breaks,
                        std::vector<MemberPiece>& pieces);

// The largest and smallest N, V and M along the diagram and where they lie:
// the end row's values at x = 0 and L, both ends of every piece (both sides
// of a jump) and the roots of each piece's derivative, taken in order of x.
MemberExtremeValues FindDiagramExtremes(const MemberDiagram& diagram, const MemberEndRow& ends);

// The values just before x: of the piece that ends at x (that of x itself
// between breakpoints; the first piece's at x = 0).
SectionValues SectionValuesBefore(const MemberDiagram& d, double x);

// The displacement of the axis at x in member axes, along it (u) and
// across it (v, positive to the left of i -> j); at a breakpoint that of the
// piece that starts there, as SectionValuesAt.
struct AxisDisplacement {
  double u = 0.0;
  double v = 0.0;
};
AxisDisplacement AxisDisplacementAt(const MemberDiagram& d, double x);

// The diagram's breakpoints from 0 to L in order: where its pieces begin,
// and the end of the last.
std::vector<double> DiagramBreakpoints(const MemberDiagram& d);

// N, V and M of one piece's polynomials at x.
SectionValues SectionValuesOn(const MemberPiece& piece, double x);

}  // namespace planeframe
