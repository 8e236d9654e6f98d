// A member's stiffness in its own axes, with its moment hinges: a released
// end rotation is condensed out of the stiffness and out of the fixed-end
// forces alike, so that the member carries no moment at a hinge.
#pragma once

#include "frame_analysis/member_properties.h"

namespace planeframe {

// The 6 x 6 stiffness of member p in member axes, of a member rigid at both
// ends (RigidMemberStiffness) or with its hinges (MemberStiffness): exactly
// symmetric, with exact zeros in the rows and columns of a hinged end's
// rotation and, for a member hinged at both ends, in every bending term.
EndMatrix RigidMemberStiffness(const MemberProperties& p);
EndMatrix MemberStiffness(const MemberProperties& p);

// The fixed-end forces of a member rigid at both ends (forces the nodes
// exert on the member, member axes) made those of member p with its
// hinges: zero moment at a hinge, the rest by the condensed rotation (by
// statics for a member hinged at both ends).
EndVector ReleaseFixedEndForces(const MemberProperties& p, const EndVector& rigid);

// The member's stiffness in the axes of its ends' supports: T' K T, where T
// turns the supports' axes into member axes at each end.
EndMatrix StiffnessInSupportAxes(const MemberProperties& p, const EndMatrix& k);

}  // namespace planeframe
