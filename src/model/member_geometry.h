// What the analysis, the refusals and the drawings measure of a member:
// its projections and its length, formed once here in one order of
// operations (the printed results depend on its rounding).
#pragma once

#include <cmath>

#include "model/model_store.h"

namespace planeframe {

struct MemberGeometry {
  double dx;      // x(j) - x(i), m
  double dy;      // y(j) - y(i), m
  double length;  // sqrt(dx*dx + dy*dy), m; zero for ends at one point
};

// Member m from its start node i to its end node j. Checks nothing.
inline MemberGeometry MeasureMember(const ModelStore& s, int m) {
  const int i = s.MemberNodes(1, m);
  const int j = s.MemberNodes(2, m);
  const double dx = s.NodeX(j) - s.NodeX(i);
  const double dy = s.NodeY(j) - s.NodeY(i);
  return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

}  // namespace planeframe
