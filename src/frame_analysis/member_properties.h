// What the analysis of a frame model needs of each member, formed once: its
// nodes, length and direction, stiffnesses, releases, what temperature and
// self-weight read of its section and material, and the turn from the
// support's axes at each end into the member's axes. Also the small fixed
// arrays of a member's two ends and their turns between those axes.
//
// End quantities are ordered axial, transverse, rotation at end i, then
// the same at end j; in member axes (x from i to j, y a quarter turn
// counterclockwise) or in the axes of the end's support (the global axes
// turned by the support angle).
#pragma once

#include <array>
#include <vector>

#include "frame_model/frame_geometry.h"
#include "frame_model/frame_model.h"

namespace planeframe {

using EndVector = std::array<double, 6>;
using EndMatrix = std::array<std::array<double, 6>, 6>;

struct MemberProperties {
  int node[2] = {0, 0};          // 0-based indices of nodes i and j
  double length = 0.0;
  double cos = 1.0;              // dx / length
  double sin = 0.0;              // dy / length
  double EA = 0.0;               // A * E
  double EI = 0.0;               // I * E
  bool hinge[2] = {false, false};
  double expansion = 0.0;        // alpha of the material
  double depth = 0.0;            // h of the section
  double weight = 0.0;           // unit weight * A: weight per length
  // The axes of each end's support (the global axes turned by its angle),
  // and the member's direction in them: cosine and sine of the member's
  // angle less the support's.
  Direction supportAxes[2];
  Direction endAxes[2];
};

// Every member's properties, in the model's order. Reads nodes, members,
// sections and materials; checks nothing (ReadModelFile has).
std::vector<MemberProperties> FormMemberProperties(const FrameModel& model);

// Member-axis end quantities from those in the supports' axes, and back.
inline EndVector ToMemberAxes(const MemberProperties& p, const EndVector& d) {
  EndVector l;
  for (int e = 0; e < 2; ++e) {
    const double c = p.endAxes[e].cos, s = p.endAxes[e].sin;
    const int k = 3 * e;
    l[k] = c * d[k] + s * d[k + 1];
    l[k + 1] = -s * d[k] + c * d[k + 1];
    l[k + 2] = d[k + 2];
  }
  return l;
}

inline EndVector FromMemberAxes(const MemberProperties& p, const EndVector& l) {
  EndVector d;
  for (int e = 0; e < 2; ++e) {
    const double c = p.endAxes[e].cos, s = p.endAxes[e].sin;
    const int k = 3 * e;
    d[k] = c * l[k] - s * l[k + 1];
    d[k + 1] = s * l[k] + c * l[k + 1];
    d[k + 2] = l[k + 2];
  }
  return d;
}

// A vector in global axes (x, y) in the support's axes turned by a, and back.
inline std::array<double, 2> ToSupportAxes(const Direction& a, double x, double y) {
  return {a.cos * x + a.sin * y, -a.sin * x + a.cos * y};
}

inline std::array<double, 2> ToGlobalAxes(const Direction& a, double u, double v) {
  return {a.cos * u - a.sin * v, a.sin * u + a.cos * v};
}

}  // namespace planeframe
