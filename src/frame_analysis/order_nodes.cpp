/*
 * Splits the nodes into those fixed in all three freedoms, which go straight into the order, and
 * those holding an unknown, which get compact numbers of their own. The members then become a
 * symmetric graph on the compact numbers, and its minimum degree ordering is translated back to
 * node numbers.
 */
#include "frame_analysis/order_nodes.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>

namespace planeframe {

std::vector<int> FillReducingNodeOrder(const FrameModel& model) {
  const int nodeCount = static_cast<int>(model.nodes.size());
  std::vector<int> order;
  order.reserve(nodeCount);
  // The nodes that hold an unknown, numbered among themselves.
  std::vector<int> place(nodeCount, -1);
  std::vector<int> held;
  // With four nodes of which 0 and 3 are fully fixed, order starts as {0, 3}, held is {1, 2} and
  // place is {-1, 0, 1, -1}.
  for (int n = 0; n < nodeCount; ++n) {
    bool free = false;
    for (const FreedomSupport& s : model.nodes[n].support) free = free || s.restraint != Restraint::Fixed;
    if (free) {
      place[n] = static_cast<int>(held.size());
      held.push_back(n);
    } else {
      order.push_back(n);
    }
  }
  if (held.empty()) return order;

  std::vector<Eigen::Triplet<double, int>> joins;
  joins.reserve(2 * model.members.size() + held.size());
  for (int k = 0; k < static_cast<int>(held.size()); ++k) joins.emplace_back(k, k, 1.0);
  for (const FrameMember& m : model.members) {
    const int a = place[m.i - 1], b = place[m.j - 1];
    if (a < 0 || b < 0) continue;
    joins.emplace_back(a, b, 1.0);
    joins.emplace_back(b, a, 1.0);
  }
  Eigen::SparseMatrix<double, Eigen::ColMajor, int> graph(static_cast<int>(held.size()),
                                                          static_cast<int>(held.size()));
  // Members joining the same two nodes give repeated entries, which are summed into one; the
  // ordering reads only the pattern, so the values do not matter.
  graph.setFromTriplets(joins.begin(), joins.end());
  Eigen::AMDOrdering<int>::PermutationType permutation;
  Eigen::AMDOrdering<int>()(graph, permutation);
  // The ordering gives, for each place in the elimination, the node there.
  for (int position = 0; position < static_cast<int>(held.size()); ++position) {
    order.push_back(held[permutation.indices()(position)]);
  }
  return order;
}

}  // namespace planeframe
