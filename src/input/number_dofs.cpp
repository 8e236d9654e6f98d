#include "input/number_dofs.h"

namespace planeframe {

void NumberDofs(ModelStore& s) {
  std::int32_t g = 0;
  std::int32_t restrained = 0;
  std::int32_t free = 0;
  for (int n = 1; n <= s.NodeCount; ++n) {
    for (int k = 1; k <= 3; ++k) {
      ++g;
      if (s.NodeFix(k, n) == 1) {
        ++restrained;
        s.FixedDofList(restrained) = g;
      } else if (s.NodeFix(k, n) == 0) {
        ++free;
        s.FreeDofList(free) = g;
      }
    }
  }
  s.FixedDofCount = restrained;
  s.FreeDofCount = free;

  // Both lists come out ascending, so one pass over the freedoms per list
  // meets its entries in order: free positions first, restrained after them.
  const int dofCount = 3 * s.NodeCount;
  std::int32_t p = 1;
  for (int d = 1; d <= dofCount; ++d) {
    if (p <= free && s.FreeDofList(p) == d) {
      s.DofOrder(d) = p;
      ++p;
    }
  }
  for (int d = 1; d <= dofCount; ++d) {
    if (p - free <= restrained && s.FixedDofList(p - free) == d) {
      s.DofOrder(d) = p;
      ++p;
    }
  }
}

}  // namespace planeframe
