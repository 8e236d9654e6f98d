// The order in which the freedoms of a frame model are eliminated, chosen
// node by node: Eigen's approximate minimum degree ordering on the graph of
// the nodes that the members join, so that the factors of the stiffness
// matrix fill in little. Ordering nodes rather than freedoms keeps the
// three freedoms of a node together and orders a graph a ninth the size.
#pragma once

#include <vector>

#include "frame_model/frame_model.h"

namespace planeframe {

// Every node (0-based) once, in elimination order. The nodes without an
// unknown freedom (fixed in all three) come first: they join nothing in
// the stiffness matrix. Checks nothing.
std::vector<int> FillReducingNodeOrder(const FrameModel& model);

}  // namespace planeframe
