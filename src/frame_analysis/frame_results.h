// The results of a frame model (frame_model/frame_model.h): for every load
// case and every combination the displacements, reactions, member end
// forces and the forces and displacements along every member, exact between
// its ends; for every envelope the largest and smallest of each over its
// combinations, with the combination that governs.
//
// Plain data, in the model's units. Internal forces use the signs of the
// member table of "output.dat" (model/member_table.h): N positive in
// compression, V as S1 and S2, M as M1 and M2 (positive M puts the member's
// right-hand side, walking from i to j, in tension).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace planeframe {

// One stretch of a member between two consecutive breakpoints (its ends,
// point loads and moments, the ends of partial loads), on which every
// quantity is a polynomial in t = x - x0: c[0] + c[1] t + c[2] t^2 + ...
// A point load or moment makes V or M jump between two pieces.
struct MemberPiece {
  double x0 = 0.0;
  double x1 = 0.0;
  std::array<double, 4> N{};   // axial force (a trapezoidal axial load: quadratic)
  std::array<double, 4> V{};   // shear force (at most quadratic)
  std::array<double, 4> M{};   // bending moment (at most cubic)
  // The axis's displacement in member axes: along the member (u) and
  // across it (v), from the end displacements and the curvature M/EI plus
  // the temperature's.
  std::array<double, 6> u{};
  std::array<double, 6> v{};
};

// A row of items for every member, all the rows laid end to end in one
// array: member m's are items[rowStart[m]] up to items[rowStart[m + 1]].
// One allocation for a result instead of one a member: a large frame's
// results are mostly these rows, and each allocation of its own costs its
// bookkeeping, a call and a page more to touch. A row's view holds until
// items grows.
template <typename Item>
struct MemberRows {
  std::vector<Item> items;
  std::vector<std::size_t> rowStart = {0};

  std::size_t size() const { return rowStart.size() - 1; }
  bool empty() const { return rowStart.size() == 1; }
  std::span<const Item> operator[](std::size_t m) const {
    return {items.data() + rowStart[m], rowStart[m + 1] - rowStart[m]};
  }
  // Ends the next member's row: the items appended since the last row ended.
  void EndRow() { rowStart.push_back(items.size()); }
};

// The forces and displacements along one member, piece by piece from x = 0
// at end i to x = L at end j: a view into its result's MemberDiagrams.
struct MemberDiagram {
  std::span<const MemberPiece> pieces;
};

// Every member's diagram in one result.
struct MemberDiagrams : MemberRows<MemberPiece> {
  MemberDiagram operator[](std::size_t m) const { return {MemberRows::operator[](m)}; }
};

struct SectionValues {
  double N = 0.0;
  double V = 0.0;
  double M = 0.0;
};

// Evaluation of a diagram at x in [0, L]; at a breakpoint the value of the
// piece that starts there (the one ending there at x = L).
SectionValues SectionValuesAt(const MemberDiagram& d, double x);

// The largest and smallest value of one quantity along a member and where
// they lie (the first such x when several tie).
struct ValueExtreme {
  double max = 0.0;
  double xMax = 0.0;
  double min = 0.0;
  double xMin = 0.0;
};

struct MemberExtremeValues {
  ValueExtreme N;
  ValueExtreme V;
  ValueExtreme M;
};

// The member table row: N1, N2, S1, S2, M1, M2 at ends i and j.
struct MemberEndRow {
  double N1 = 0.0, N2 = 0.0, S1 = 0.0, S2 = 0.0, M1 = 0.0, M2 = 0.0;
};

// One load case or one combination, solved.
struct FrameResult {
  std::string name;
  // Per node: u, v along global x and y and the rotation r.
  std::vector<std::array<double, 3>> displacements;
  // Per node, in the support's axes: the force the support exerts on the
  // node (the spring's force for a spring); 0 at a free freedom.
  std::vector<std::array<double, 3>> reactions;
  std::vector<MemberEndRow> memberEndForces;
  MemberDiagrams memberDiagrams;
  std::vector<MemberExtremeValues> memberExtremes;
  // How far the solution leaves the nodes out of balance: the largest, over
  // the unknown (free and spring) freedoms, of |nodal load - the forces the
  // node exerts on its members' ends - the spring's force| (each in the
  // support's axes), divided by the largest magnitude of the right-hand
  // side of the solved equations (the nodal loads plus the equivalent loads
  // of the member, temperature and self-weight loads and of the
  // settlements, at the unknown freedoms); 0 when that is 0. For a
  // combination the same of its sums: its nodal loads, end forces,
  // displacements and right-hand side, each the factored sum of its cases'.
  double equilibriumResidual = 0.0;
};

// The largest and smallest of a value over an envelope's combinations, with
// the index (into FrameModel::combinations) of the combination giving each.
struct EnvelopeValue {
  double max = 0.0;
  double min = 0.0;
  int maxCombination = 0;
  int minCombination = 0;
};

// N, V and M at one station of a member.
struct EnvelopeStation {
  double x = 0.0;
  EnvelopeValue N, V, M;
};

struct EnvelopeResult {
  std::string name;
  std::vector<std::array<EnvelopeValue, 3>> displacements;  // per node
  std::vector<std::array<EnvelopeValue, 3>> reactions;      // per node
  // Per member: the stations (the ends, every breakpoint of any of the
  // combinations from both sides, and evenly spaced points between), and the
  // extremes along the whole member.
  MemberRows<EnvelopeStation> memberStations;
  std::vector<std::array<EnvelopeValue, 3>> memberExtremes;  // N, V, M
};

// Why a model could not be solved: it is a mechanism. The node and the
// freedom (0 u, 1 v, 2 r, in the support's axes) found without stiffness,
// and the message naming them.
struct FrameMechanism {
  bool found = false;
  int node = 0;
  int freedom = 0;
  std::string message;
};

struct FrameResults {
  FrameMechanism mechanism;          // when found, nothing below is filled
  std::vector<FrameResult> cases;         // in the model's order
  std::vector<FrameResult> combinations;  // in the model's order
  std::vector<EnvelopeResult> envelopes;  // in the model's order
};

}  // namespace planeframe
