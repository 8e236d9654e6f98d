// What one load case puts on the stiffness equations: its nodal loads in
// the supports' axes, the fixed-end forces of its member, temperature and
// self-weight loads, and its settlements, gathered into the right-hand side
// over the unknown freedoms.
#pragma once

#include <Eigen/Core>
#include <vector>

#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/member_actions.h"
#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

struct CaseLoads {
  CaseLoadIndex index;
  // Per freedom 3 * node + k, in the support's axes: the nodal loads (the
  // loads given for one node add up).
  std::vector<double> nodal;
  // Per member: the fixed-end forces with its hinges (member axes, forces
  // the nodes exert on it); empty when the case loads no member.
  std::vector<EndVector> fixedEnd;
  // Per freedom: the prescribed displacement of a fixed freedom (0 where no
  // settlement is given); empty when the case has no settlement.
  std::vector<double> prescribed;
};

// Fills loads for loadCase and its right-hand side rhs (one entry per
// unknown, overwritten): the nodal loads, less the fixed-end forces turned
// into the supports' axes, less the forces the settlements cause at the
// unknown freedoms while those are held fast. actions is work space.
// Checks nothing.
void FormCaseLoads(const FrameModel& model, const LoadCase& loadCase,
                   const std::vector<MemberProperties>& members, const FrameFreedoms& freedoms,
                   MemberActions& actions, CaseLoads& loads, Eigen::Ref<Eigen::VectorXd> rhs);

}  // namespace planeframe
