// The fixed-end forces of a member's loads: the forces that the nodes
// exert on the member (member axes, end vector order) when both its ends
// are held fast and rigid.
#pragma once

#include "frame_analysis/member_actions.h"
#include "frame_analysis/member_properties.h"

namespace planeframe {

// Exact for every action: closed forms for point forces, point moments and
// temperature; a linear distributed load as Gauss-Legendre quadrature of
// the point-force forms over its stretch, with three points (exact for
// their cubic kernels times a linear intensity, up to degree 5). Hinges are
// not applied here (ReleaseFixedEndForces does).
EndVector RigidFixedEndForces(const MemberProperties& p, const MemberActions& actions);

}  // namespace planeframe
