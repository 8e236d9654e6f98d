/*
 * Numbers the freedoms that are not fixed, node by node in the given order, and records the
 * mapping both ways along with each node's support axes.
 */
#include "frame_analysis/frame_freedoms.h"

namespace planeframe {

FrameFreedoms NumberFrameFreedoms(const FrameModel& model, const std::vector<int>& nodeOrder) {
  FrameFreedoms f;
  const int nodeCount = static_cast<int>(model.nodes.size());
  // A freedom stays at -1 unless numbered below, so a node absent from nodeOrder would count as
  // fixed.
  f.unknown.assign(3 * static_cast<std::size_t>(nodeCount), -1);
  f.freedomOf.reserve(3 * static_cast<std::size_t>(nodeCount));
  f.supportAxes.resize(nodeCount);
  for (int n = 0; n < nodeCount; ++n) f.supportAxes[n] = SupportAxesOf(model, n + 1);
  for (const int n : nodeOrder) {
    for (int k = 0; k < 3; ++k) {
      if (model.nodes[n].support[k].restraint == Restraint::Fixed) continue;
      // The size before the push is the new number, which keeps unknown and freedomOf inverse to
      // each other.
      f.unknown[3 * n + k] = static_cast<int>(f.freedomOf.size());
      f.freedomOf.push_back(3 * n + k);
    }
  }
  return f;
}

}  // namespace planeframe
