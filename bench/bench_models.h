// The 100-node models of the benchmarks, one per shape of sparsity: a beam
// line, a tree-like frame numbered level by level and a portal grid (the
// builders of frame_models.h with their fixed sections), and a dense block of
// the same order for comparison.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "frame_models.h"

namespace planeframe::bench {

using FrameBuilder = void (*)(ModelStore&, int nodeCount, unsigned seed);

struct Shape {
  const char* name;
  FrameBuilder build;
};

inline const Shape Shapes[] = {
    {"beam-line", frames::BuildBeamLine},
    {"tree-frame", frames::BuildTreeFrame},
    {"portal-grid", frames::BuildPortalGrid},
};

inline std::unique_ptr<ModelStore> ShapeModel(int shape) {
  auto store = std::make_unique<ModelStore>();
  Shapes[shape].build(*store, MaxNodes, 0);
  frames::NumberAndAssemble(*store);
  return store;
}

// K_ff of a model in a zeroed 300 x 300 work array, as the solution holds it.
inline std::vector<double> WorkArray(const ModelStore& s) {
  std::vector<double> a(MaxDofs * MaxDofs, 0.0);
  for (int c = 1; c <= s.FreeDofCount; ++c) {
    for (int r = 1; r <= s.FreeDofCount; ++r) a[(r - 1) + MaxDofs * (c - 1)] = s.GlobalStiffness(r, c);
  }
  return a;
}

// A dense, diagonally dominant block of the given order: no entry is zero.
inline std::vector<double> DenseWorkArray(int order) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> uniform(0.5, 1.0);
  std::vector<double> a(MaxDofs * MaxDofs, 0.0);
  for (int c = 0; c < order; ++c) {
    for (int r = 0; r < order; ++r) a[r + MaxDofs * c] = uniform(random) + (r == c ? order : 0.0);
  }
  return a;
}

}  // namespace planeframe::bench
