// What is measured of a frame model's geometry: a member's projections,
// length and direction, and the axes of a node's support. Formed here once,
// in one order of operations, for the reader's checks, the analysis and
// the drawings alike.
#pragma once

#include <cmath>

#include "frame_model/frame_model.h"

namespace planeframe {

struct FrameMemberGeometry {
  double dx = 0.0;      // x(j) - x(i)
  double dy = 0.0;      // y(j) - y(i)
  double length = 0.0;  // sqrt(dx*dx + dy*dy); zero for ends at one point
};

// Member m (1-based) from its node i to its node j. Checks nothing.
inline FrameMemberGeometry MeasureFrameMember(const FrameModel& model, int m) {
  const FrameMember& member = model.members[m - 1];
  const FrameNode& a = model.nodes[member.i - 1];
  const FrameNode& b = model.nodes[member.j - 1];
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

// The cosine and sine of an angle given in degrees, exact at the multiples
// of 90 degrees, so that a support turned by 90 or 180 degrees couples no
// freedom to another by rounding.
struct Direction {
  double cos = 1.0;
  double sin = 0.0;
};

inline Direction DirectionOfDegrees(double degrees) {
  const double turns = degrees / 90.0;
  if (turns == std::floor(turns) && std::abs(turns) < 1e15) {
    switch (static_cast<long long>(std::fmod(turns, 4.0) + 4.0) % 4) {
      case 0: return {1.0, 0.0};
      case 1: return {0.0, 1.0};
      case 2: return {-1.0, 0.0};
      default: return {0.0, -1.0};
    }
  }
  const double radians = degrees * (3.14159265358979323846 / 180.0);
  return {std::cos(radians), std::sin(radians)};
}

// The axes of node n's support (1-based): the global axes turned
// counterclockwise by its support angle.
inline Direction SupportAxesOf(const FrameModel& model, int n) {
  return DirectionOfDegrees(model.nodes[n - 1].supportAngle);
}

}  // namespace planeframe
