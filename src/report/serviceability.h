// What a checker reads beside the stresses: the largest deflection of a
// beam against its span (L/δ) and the storey drift angles (層間変形角), from
// the solved displacements.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/model_store.h"

namespace planeframe {

// The deflection of a beam (a member within 30 degrees of horizontal)
// across its axis, measured from the line through its displaced ends, or
// for a cantilever (one end a free tip: a node of no other member and no
// restraint) from the tangent at its root: the beam whose span over that
// deflection is smallest. member 0 when no beam deflects.
struct BeamDeflection {
  int member = 0;
  double deflection = 0.0;  // m, its magnitude
  double span = 0.0;        // m, the member's length
  bool cantilever = false;
};
BeamDeflection FindLargestBeamDeflection(const ModelStore& s);

// Each storey's drift angle: the storey between two levels of nodes
// (bottom, top, m) and its largest |u(top) - u(bottom)| / height over the
// columns (members within 6 degrees of vertical) that span it, with that
// column; storeys from the lowest. Empty for a frame without columns.
struct StoreyDrift {
  double bottom = 0.0;
  double top = 0.0;
  int member = 0;
  double angle = 0.0;  // rad
};
std::vector<StoreyDrift> FindStoreyDrifts(const ModelStore& s);

// The same on any frame: the nodes' x, y (m) and displacement u along x,
// indexed by node number (entry 0 unused), and each member's end nodes i
// and j, the members numbered from 1 in order.
struct StoreyFrame {
  std::vector<double> x, y, u;
  std::vector<std::array<int, 2>> members;
};
std::vector<StoreyDrift> FindStoreyDrifts(const StoreyFrame& frame);

// A drift angle as a checker writes it: "1/350" (the ratio rounded to a
// whole number), "0" for none.
std::string DriftAngleText(double angle);

}  // namespace planeframe
