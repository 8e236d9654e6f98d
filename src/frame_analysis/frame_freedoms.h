// The freedoms of a frame model: three per node (u, v, r in the axes of its
// support), numbered among the unknowns of the stiffness equations when
// they are free or held by a spring, and left out when fixed (their values
// prescribed: zero, or a settlement).
#pragma once

#include <vector>

#include "frame_model/frame_geometry.h"
#include "frame_model/frame_model.h"

namespace planeframe {

struct FrameFreedoms {
  // Per freedom 3 * node + k (node 0-based; k 0 u, 1 v, 2 r): its place
  // among the unknowns, or -1 for a fixed freedom.
  std::vector<int> unknown;
  // Per unknown: its freedom 3 * node + k. The unknowns follow the order
  // of the nodes given to NumberFrameFreedoms, a node's in u, v, r order.
  std::vector<int> freedomOf;
  // Per node: the axes of its support (the global axes for most).
  std::vector<Direction> supportAxes;
};

// Numbers the unknown freedoms of model node by node in nodeOrder (every
// node 0-based once, as FillReducingNodeOrder gives). Checks nothing.
FrameFreedoms NumberFrameFreedoms(const FrameModel& model, const std::vector<int>& nodeOrder);

}  // namespace planeframe
