// Frames built directly in a model store, for the analysis tests and the
// benchmark: the structure as the input phase would leave it, member loads
// turned into equivalent nodal loads, and the analysis phases run in order.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "analysis/equivalent_nodal_loads.h"
#include "analysis/assemble_global_stiffness.h"
#include "analysis/compute_member_end_forces.h"
#include "analysis/member_matrices.h"
#include "analysis/solve_partitioned.h"
#include "model/model_store.h"
#include "input/number_dofs.h"

namespace planeframe::frames {

inline int AddNode(ModelStore& s, double x, double y, int fixU, int fixV, int fixR) {
  const int n = ++s.NodeCount;
  s.NodeX(n) = x;
  s.NodeY(n) = y;
  s.NodeFix(1, n) = fixU;
  s.NodeFix(2, n) = fixV;
  s.NodeFix(3, n) = fixR;
  return n;
}

inline int AddMember(ModelStore& s, int i, int j, double ea, double ei) {
  const int m = ++s.MemberCount;
  s.MemberNodes(1, m) = i;
  s.MemberNodes(2, m) = j;
  s.MemberEA(m) = ea;
  s.MemberEI(m) = ei;
  return m;
}

// direction 1 force along x, 2 force along y, 3 moment. Place every nodal
// load before the member loads: it is assigned, as the load input does.
inline void SetNodalLoad(ModelStore& s, int node, int direction, double value) {
  s.LoadVector(3 * node - 3 + direction) = value;
}

// Keeps w for the end forces and adds its equivalent nodal loads at once
// (in the order of the calls, as the analysis adds those of the load
// records). The member is not put in MemberLoadOrder, so that AnalyseModel
// does not add them a second time.
inline void AddMemberLoad(ModelStore& s, int m, double w) {
  s.MemberUdl(m) = w;
  AddEquivalentNodalLoadsOf(s, m, s.LoadVector);
}

// The solution's work arrays of the tests and the benchmark, one for the
// process, as the run has one.
inline SolveWorkspace& Workspace() {
  static const std::unique_ptr<SolveWorkspace> workspace = std::make_unique<SolveWorkspace>();
  return *workspace;
}

inline void NumberAndAssemble(ModelStore& s) {
  NumberDofs(s);
  AssembleGlobalStiffness(s, s.GlobalStiffness);
}

// Assembly, solution and end forces on a numbered model; returns the pivot
// at which elimination stopped, 0 when all passed.
inline int SolveAndRecover(ModelStore& s, const SolveOptions& options = {}) {
  AssembleGlobalStiffness(s, s.GlobalStiffness);
  const int stoppedAt =
      SolvePartitioned(s, s.Displacements, s.Reactions, Workspace(), options).failedPosition;
  ComputeMemberEndForces(s, s.MemberEndForces);
  return stoppedAt;
}

inline int Analyse(ModelStore& s, const SolveOptions& options = {}) {
  NumberDofs(s);
  return SolveAndRecover(s, options);
}

// The largest model the store holds: a closed two-chord frame 196 m long,
// 50 nodes on each chord 3.5 m apart, joined by a post at either end (100
// nodes, 100 members), pinned at the left end of the lower chord and on a
// roller at its right end, so 297 of its 300 freedoms are free. The upper
// chord carries a uniform load and the lower chord point loads.
inline void BuildLongFrame(ModelStore& s) {
  constexpr int PerChord = MaxNodes / 2;
  for (int n = 1; n <= PerChord; ++n) {
    const int fixU = n == 1 ? 1 : 0;
    const int fixV = (n == 1 || n == PerChord) ? 1 : 0;
    AddNode(s, 4.0 * (n - 1), 0.0, fixU, fixV, 0);
  }
  for (int n = 1; n <= PerChord; ++n) AddNode(s, 4.0 * (n - 1), 3.5, 0, 0, 0);
  for (int n = 1; n < PerChord; ++n) AddMember(s, n, n + 1, 2.0e5, 8.0e3);
  for (int n = 1; n < PerChord; ++n) AddMember(s, PerChord + n, PerChord + n + 1, 1.5e5, 5.0e3);
  AddMember(s, 1, PerChord + 1, 3.0e5, 1.2e4);
  AddMember(s, PerChord, 2 * PerChord, 3.0e5, 1.2e4);
  for (int n = 2; n < PerChord; n += 3) SetNodalLoad(s, n, 2, -2.5);
  SetNodalLoad(s, 2 * PerChord, 1, 1.5);
  for (int m = PerChord; m <= 2 * PerChord - 2; ++m) AddMemberLoad(s, m, -0.8);
}

// Sparse frames of three shapes, each numbered the way its shape suggests,
// for the elimination tests and the benchmark. Seed 0 gives the benchmark's
// fixed sections and loads; any other seed varies them (and the spans) at
// random, the layout and numbering staying the same.
struct Sections {
  std::mt19937 random;
  bool varied;
  explicit Sections(unsigned seed) : random(seed), varied(seed != 0) {}
  double Vary(double value) {
    if (!varied) return value;
    return value * (0.5 + std::generate_canonical<double, 53>(random));
  }
};

// A continuous beam along x: nodes 1..nodeCount from left to right, 2 m
// apart, fixed at node 1 and on a roller (v) at every tenth node and the
// last; a uniform load on every member and a point load at every seventh
// node.
inline void BuildBeamLine(ModelStore& s, int nodeCount, unsigned seed) {
  Sections sections(seed);
  double x = 0.0;
  for (int n = 1; n <= nodeCount; ++n) {
    const bool roller = n % 10 == 0 || n == nodeCount;
    AddNode(s, x, 0.0, n == 1, n == 1 || roller, n == 1);
    x += sections.Vary(2.0);
  }
  for (int n = 7; n <= nodeCount; n += 7) SetNodalLoad(s, n, 2, sections.Vary(-3.0));
  for (int n = 1; n < nodeCount; ++n) {
    AddMemberLoad(s, AddMember(s, n, n + 1, sections.Vary(2.0e5), sections.Vary(8.0e3)),
                  sections.Vary(-1.0));
  }
}

// A tree of members branching upwards in threes, numbered level by level:
// node n has the children 3n - 1, 3n and 3n + 1, level L (3^L nodes, the
// first of them numbered (3^L + 1) / 2) stands 3 m above level L - 1, its
// nodes evenly across 64 m. The root is fixed; of the leaves every fourth is
// pinned (u and v). Sideways and downward loads at every leaf.
inline void BuildTreeFrame(ModelStore& s, int nodeCount, unsigned seed) {
  Sections sections(seed);
  int level = 0;
  int first = 1;
  int size = 1;
  for (int n = 1; n <= nodeCount; ++n) {
    if (n == first + size) {
      first += size;
      size *= 3;
      ++level;
    }
    const double x = 64.0 * (n - first + 0.5) / size;
    const bool leaf = 3 * n - 1 > nodeCount;
    const bool pinned = leaf && n % 4 == 0;
    AddNode(s, x, 3.0 * level, n == 1 || pinned, n == 1 || pinned, n == 1);
    if (leaf) {
      SetNodalLoad(s, n, 1, sections.Vary(0.5));
      SetNodalLoad(s, n, 2, sections.Vary(-2.0));
    }
  }
  for (int n = 2; n <= nodeCount; ++n) {
    AddMember(s, (n + 1) / 3, n, sections.Vary(1.0e5), sections.Vary(4.0e3));
  }
}

// A portal of ten columns, each in storeys of 3.5 m, 6 m apart, fixed at
// their feet and joined by a roof beam; numbered storey by storey, left to
// right, so that each column couples nodes ten apart. Wind along the left
// column and a load on the roof.
inline void BuildPortalGrid(ModelStore& s, int nodeCount, unsigned seed) {
  Sections sections(seed);
  constexpr int Columns = 10;
  const int levels = nodeCount / Columns;
  for (int level = 0; level < levels; ++level) {
    for (int c = 0; c < Columns; ++c) {
      const int n = AddNode(s, 6.0 * c, 3.5 * level, level == 0, level == 0, level == 0);
      if (c == 0 && level > 0) SetNodalLoad(s, n, 1, sections.Vary(1.0));
    }
  }
  for (int level = 1; level < levels; ++level) {
    for (int c = 1; c <= Columns; ++c) {
      const int n = level * Columns + c;
      AddMember(s, n - Columns, n, sections.Vary(3.0e5), sections.Vary(1.2e4));
    }
  }
  const int roof = (levels - 1) * Columns;
  for (int c = 1; c < Columns; ++c) {
    AddMemberLoad(s, AddMember(s, roof + c, roof + c + 1, sections.Vary(2.0e5), sections.Vary(9.0e3)),
                  sections.Vary(-1.5));
  }
}

}  // namespace planeframe::frames
