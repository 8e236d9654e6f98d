// The stiffness equations of a frame model over its unknown freedoms:
// every member's stiffness in its supports' axes gathered as triplets, the
// springs on the diagonal, compressed into one sparse matrix.
#pragma once

#include <Eigen/SparseCore>
#include <vector>

#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

using FrameMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// The upper triangle (diagonal included) of the stiffness matrix, of order
// freedoms.freedomOf.size(), compressed; entries of a position summed in
// the members' order. Checks nothing.
FrameMatrix AssembleFrameStiffness(const FrameModel& model,
                                   const std::vector<MemberProperties>& members,
                                   const FrameFreedoms& freedoms);

}  // namespace planeframe
