// The model store: every quantity that passes from one phase of the run to
// the next, held in fixed-capacity arrays that exist once for the whole run.
//
// Indices count from 1, as in the structural formulas: node n, member m,
// global freedom g = 3*(n - 1) + k (k = 1 u, 2 v, 3 rotation). Two-index
// arrays are stored column by column (first index fastest), so that
// MemberNodes(1, m) and MemberNodes(2, m) are neighbours and GlobalStiffness
// has a column length of MaxDofs whatever the model's size.
#pragma once

#include <cassert>
#include <cstdint>

namespace planeframe {

inline constexpr int MaxNodes = 100;
inline constexpr int MaxMembers = 100;
inline constexpr int MaxDofs = 3 * MaxNodes;
inline constexpr int LoadTitleLength = 30;

// A vector of fixed capacity indexed from 1.
template <typename T, int Capacity>
struct Vector1 {
  T data[Capacity];

  T& operator()(int i) {
    assert(i >= 1 && i <= Capacity);
    return data[i - 1];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= Capacity);
    return data[i - 1];
  }
};

// A matrix of fixed capacity indexed from 1 and stored column by column:
// entry (r, c) lies at (r - 1) + Rows * (c - 1).
template <typename T, int Rows, int Columns>
struct Matrix1 {
  static constexpr int LeadingDimension = Rows;
  T data[Rows * Columns];

  T& operator()(int r, int c) {
    assert(r >= 1 && r <= Rows && c >= 1 && c <= Columns);
    return data[(r - 1) + Rows * (c - 1)];
  }
  const T& operator()(int r, int c) const {
    assert(r >= 1 && r <= Rows && c >= 1 && c <= Columns);
    return data[(r - 1) + Rows * (c - 1)];
  }
  // Start of column c, for kernels that walk a column in memory order.
  T* Column(int c) { return data + Rows * (c - 1); }
  const T* Column(int c) const { return data + Rows * (c - 1); }
};

using NodeReals = Vector1<double, MaxNodes>;
using NodeFixCodes = Matrix1<std::int32_t, 3, MaxNodes>;
using MemberNodeNumbers = Matrix1<std::int32_t, 2, MaxMembers>;
using MemberReals = Vector1<double, MaxMembers>;
using MemberNumbers = Vector1<std::int32_t, MaxMembers>;
using MemberForces = Matrix1<double, 6, MaxMembers>;
using DofReals = Vector1<double, MaxDofs>;
using DofNumbers = Vector1<std::int32_t, MaxDofs>;
using StiffnessMatrix = Matrix1<double, MaxDofs, MaxDofs>;

// The member work arrays of the analysis: 6 x 6 matrices and 6-vectors.
using Matrix6 = Matrix1<double, 6, 6>;
using Vector6 = Vector1<double, 6>;

// How the solution went.
struct SolveOutcome {
  // 0 for a sound solution. Otherwise the position 1..FreeDofCount of the
  // freedom at which it broke down: the pivot at which elimination stopped,
  // or, when even the double-precision solution stays inaccurate, the
  // freedom whose displacement is least certain. The outputs are then
  // meaningless.
  int failedPosition;
  // The estimated relative error of the single-precision solution (0 when
  // it was not estimated: no free freedom, no displacement, or non-finite
  // values).
  double singlePrecisionError;
  // Whether that error exceeded ErrorLimit, so that the displacements come
  // from the elimination in full double precision instead.
  bool solvedInDoublePrecision;
};

struct ModelStore {
  std::int32_t NodeCount;
  std::int32_t MemberCount;
  std::int32_t FreeDofCount;
  std::int32_t FixedDofCount;

  NodeReals NodeX;  // m
  NodeReals NodeY;  // m
  NodeFixCodes NodeFix;  // (k, node): 1 restrained, 0 free

  MemberNodeNumbers MemberNodes;  // (1, m) start node i, (2, m) end node j
  MemberReals MemberEA;           // tf
  MemberReals MemberEI;           // tf m^2
  MemberReals MemberUdl;          // tf/m along global y
  // A (m^2), I (m^4) and E (tf/m^2) as the member records gave them, for
  // programs that show the model; the analysis reads only EA and EI.
  MemberReals MemberArea;
  MemberReals MemberInertia;
  MemberReals MemberModulus;
  // The members with a member load, in the order of their records
  // 1..MemberLoadCount: their equivalent nodal loads join LoadVector in it.
  MemberNumbers MemberLoadOrder;
  std::int32_t MemberLoadCount;
  MemberForces MemberEndForces;   // (p, m) in member axes

  DofReals LoadVector;     // by global freedom: nodal loads, then equivalent member loads
  // What the load section gave beside the load vector, for programs that
  // show the model: each freedom's nodal load as assigned (before the member
  // loads are added) and the two titles (zero bytes where a title line gave
  // no value). The analysis does not read them.
  DofReals NodalLoads;     // by global freedom
  char NodalLoadTitle[LoadTitleLength];
  char MemberLoadTitle[LoadTitleLength];
  // The length of the value each title line gave, before it was cut to
  // LoadTitleLength bytes (0 where it gave none): whether a title was cut.
  std::int32_t NodalLoadTitleRead;
  std::int32_t MemberLoadTitleRead;
  DofNumbers FreeDofList;  // ascending global freedoms, 1..FreeDofCount
  DofNumbers FixedDofList; // ascending global freedoms, 1..FixedDofCount
  DofNumbers DofOrder;     // position of a global freedom, free ones first
  StiffnessMatrix GlobalStiffness;  // by DofOrder positions
  DofReals Displacements;  // by global freedom
  DofReals Reactions;      // by global freedom
  SolveOutcome Solution;   // how the solution went
};

// The single store of the run; zero at start-up like every static object.
extern ModelStore Model;

}  // namespace planeframe
