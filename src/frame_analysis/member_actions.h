// The loads that one load case puts on one member, resolved into the
// member's axes: point forces and moments, linear distributed loads on a
// stretch of the member, and the strain and curvature a change of
// temperature would give the member if it were free. The fixed-end forces
// and the diagrams both start from them.
#pragma once

#include <vector>

#include "frame_analysis/member_properties.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// A force (axial along member x, transverse along member y) or a
// counterclockwise moment at a distance from end i.
struct PointAction {
  double at = 0.0;
  double axial = 0.0;
  double transverse = 0.0;
  double moment = 0.0;
};

// A load per length of member from `from` to `to`, linear between its
// values at the two.
struct LineAction {
  double from = 0.0;
  double to = 0.0;
  double axialStart = 0.0, axialEnd = 0.0;
  double transverseStart = 0.0, transverseEnd = 0.0;
};

struct MemberActions {
  std::vector<PointAction> points;  // by increasing `at`, within [0, L]
  std::vector<LineAction> lines;    // within [0, L]
  double thermalStrain = 0.0;       // alpha * uniform change
  double thermalCurvature = 0.0;    // -alpha * gradient / depth
  bool Empty() const {
    return points.empty() && lines.empty() && thermalStrain == 0.0 && thermalCurvature == 0.0;
  }
};

// A load case's member and temperature loads filed by member (0-based):
// those of member m are loads[start[m]] to loads[start[m + 1] - 1], in the
// case's order. Both arrays are empty when the case has no such loads.
struct LoadsByMember {
  std::vector<int> start;
  std::vector<int> loads;
};

struct CaseLoadIndex {
  LoadsByMember memberLoads;
  LoadsByMember temperatureLoads;
};

CaseLoadIndex IndexCaseLoads(const LoadCase& loadCase, int memberCount);

// Fills actions (cleared first, its storage kept) with what loadCase puts
// on member m (0-based) of properties p: its member loads, its temperature
// loads and the case's self-weight. Positions are held to [0, L], which
// takes up a load given a rounding beyond an end.
void GatherMemberActions(const LoadCase& loadCase, const CaseLoadIndex& index, int m,
                         const MemberProperties& p, MemberActions& actions);

}  // namespace planeframe
