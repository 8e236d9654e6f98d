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

// Frames that the accuracy guard solves again in double precision, of the
// same size (100 nodes).
//
// A steel tower of ten storeys of 4 m, fixed at its foot and free
// elsewhere (297 free freedoms): a trunk column of HEB 200 (EA = 1.6e6 kN,
// EI = 1.2e4 kNm2) with, at every floor, arms of nine short segments of
// 0.4 m (eight at the top) in IPE 100 (EA = 2.2e5 kN, EI = 3.6e2 kNm2), alternately to the left
// and the right; numbered floor by floor. Wind along the trunk and a load at
// every arm's tip. Its single-precision solution is off by an estimated
// 9.3 %, 93 times the guard's threshold.
inline void BuildGuardedTower(ModelStore& s) {
  constexpr int Storeys = 10;
  constexpr int ArmNodes = 9;
  int below = frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  for (int storey = 1; storey <= Storeys; ++storey) {
    const double y = 4.0 * storey;
    const int trunk = frames::AddNode(s, 0.0, y, 0, 0, 0);
    frames::AddMember(s, below, trunk, 1.6e6, 1.2e4);
    frames::SetNodalLoad(s, trunk, 1, 2.0);
    const double side = storey % 2 ? 1.0 : -1.0;
    int previous = trunk;
    for (int a = 1; a <= (storey < Storeys ? ArmNodes : ArmNodes - 1); ++a) {
      const int n = frames::AddNode(s, side * 0.4 * a, y, 0, 0, 0);
      frames::AddMember(s, previous, n, 2.2e5, 3.6e2);
      previous = n;
    }
    frames::SetNodalLoad(s, previous, 2, -1.5);
    below = trunk;
  }
}

// The portal grid of the shapes above (ten columns of ten storeys, fixed at
// their feet, joined by a roof beam) with one roof member nearly rigid, its
// EI 10^12 times as large; its single-precision solution is off by an
// estimated 0.19 %.
inline void BuildNearlyRigidMember(ModelStore& s) {
  frames::BuildPortalGrid(s, MaxNodes, 0);
  const int rigid = s.MemberCount - 4;
  s.MemberEI(rigid) = s.MemberEI(rigid) * 1.0e12;
}

// The portal grid of the shapes above in light steel: every column and the
// roof beam IPE 100 (EA = 2.2e5 kN, EI = 3.6e2 kNm2), so each column is a
// cantilever 31.5 m tall, 600 times stiffer along its axis than across. Its
// single-precision solution is off by an estimated 1.1 %, 11 times the
// guard's threshold.
inline void BuildSlenderPortal(ModelStore& s) {
  frames::BuildPortalGrid(s, MaxNodes, 0);
  for (int m = 1; m <= s.MemberCount; ++m) {
    s.MemberEA(m) = 2.2e5;
    s.MemberEI(m) = 3.6e2;
  }
}

struct GuardedModel {
  const char* name;
  void (*build)(ModelStore&);
};

inline const GuardedModel GuardedModels[] = {
    {"guarded-tower", BuildGuardedTower},
    {"rigid-member", BuildNearlyRigidMember},
    {"slender-portal", BuildSlenderPortal},
};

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
