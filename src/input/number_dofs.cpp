#include "input/number_dofs.h"

namespace planeframe {

void NumberDofs(const std::int32_t& NodeCount, const NodeFixCodes& NodeFix,
                DofNumbers& FreeDofList, DofNumbers& FixedDofList, std::int32_t& FreeDofCount,
                std::int32_t& FixedDofCount, DofNumbers& DofOrder) {
  std::int32_t g = 0;
  std::int32_t restrained = 0;
  std::int32_t free = 0;
  for (int n = 1; n <= NodeCount; ++n) {
    for (int k = 1; k <= 3; ++k) {
      ++g;
      if (NodeFix(k, n) == 1) {
        ++restrained;
        FixedDofList(restrained) = g;
      } else if (NodeFix(k, n) == 0) {
        ++free;
        FreeDofList(free) = g;
      }
    }
  }
  FixedDofCount = restrained;
  FreeDofCount = free;

  // Both lists come out ascending, so one pass over the freedoms per list
  // meets its entries in order: free positions first, restrained after them.
  const int dofCount = 3 * NodeCount;
  std::int32_t p = 1;
  for (int d = 1; d <= dofCount; ++d) {
    if (p <= free && FreeDofList(p) == d) {
      DofOrder(d) = p;
      ++p;
    }
  }
  for (int d = 1; d <= dofCount; ++d) {
    if (p - free <= restrained && FixedDofList(p - free) == d) {
      DofOrder(d) = p;
      ++p;
    }
  }
}

}  // namespace planeframe
