// The numbering of the freedoms: global freedom g = 3*(node - 1) + k of a
// node's freedom k (1 u, 2 v, 3 rotation), and the positions of the free
// freedoms, in ascending global order, in the solution.
#pragma once

#include "model/model_store.h"

namespace planeframe {

struct NodeFreedom {
  int node;
  int freedom;  // 1 u, 2 v, 3 rotation
};

inline NodeFreedom FreedomOfGlobal(int g) { return {(g - 1) / 3 + 1, (g - 1) % 3 + 1}; }

// The node and freedom at position 1..FreeDofCount of the free freedoms.
inline NodeFreedom FreedomAtPosition(const ModelStore& s, int position) {
  return FreedomOfGlobal(s.FreeDofList(position));
}

}  // namespace planeframe
