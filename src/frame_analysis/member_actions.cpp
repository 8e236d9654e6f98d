/*
 * Sorts a load case's loads by member, then turns those on one member into point and line actions
 * along its own axes. IndexCaseLoads files the loads once, and GatherMemberActions reads only the
 * slice of member m, so one index serves every member of the case. The index must come from the
 * same load case and cover m. Member numbers are 1-based in the model and become 0-based here.
 */
#include "frame_analysis/member_actions.h"

#include <algorithm>
#include <cmath>

namespace planeframe {
namespace {

// A counting sort. memberOf must give a member in [0, memberCount) for every load, as its result
// is used as an index unchecked.
LoadsByMember FileByMember(int memberCount, int loadCount, auto memberOf) {
  LoadsByMember filed;
  if (loadCount == 0) return filed;
  filed.start.assign(memberCount + 1, 0);
  for (int k = 0; k < loadCount; ++k) ++filed.start[memberOf(k)];
  // Counts to starts, then each load in its place, in the case's order.
  int sum = 0;
  // With loads 0, 1 and 2 on members 2, 0 and 2 of three, the counts 1, 0, 2, 0 become the starts
  // 0, 1, 1, 3, and loads becomes 1, 0, 2.
  for (int m = 0; m <= memberCount; ++m) {
    const int count = filed.start[m];
    filed.start[m] = sum;
    sum += count;
  }
  filed.loads.resize(loadCount);
  std::vector<int> next(filed.start.begin(), filed.start.end() - 1);
  for (int k = 0; k < loadCount; ++k) filed.loads[next[memberOf(k)]++] = k;
  return filed;
}

// The components along member x and y of an intensity or force given in
// direction d, per length of member for a distributed one.
struct Components {
  double axial;
  double transverse;
};

Components Resolve(const MemberProperties& p, LoadDirection d, bool projected, double value) {
  switch (d) {
    case LoadDirection::GlobalX: {
      const double w = projected ? value * std::abs(p.sin) : value;
      return {w * p.cos, -w * p.sin};
    }
    case LoadDirection::GlobalY: {
      // A projected load is given per horizontal length. With cos 0.8 and sin 0.6, a value of -10
      // becomes -8 per length of member: -4.8 along it and -6.4 across.
      const double w = projected ? value * std::abs(p.cos) : value;
      return {w * p.sin, w * p.cos};
    }
    case LoadDirection::LocalX: return {value, 0.0};
    case LoadDirection::LocalY: return {0.0, value};
  }
  return {0.0, 0.0};
}

double OnMember(const MemberProperties& p, double x) { return std::clamp(x, 0.0, p.length); }

}  // namespace

CaseLoadIndex IndexCaseLoads(const LoadCase& loadCase, int memberCount) {
  return {FileByMember(memberCount, static_cast<int>(loadCase.memberLoads.size()),
                       [&](int k) { return loadCase.memberLoads[k].member - 1; }),
          FileByMember(memberCount, static_cast<int>(loadCase.temperatureLoads.size()),
                       [&](int k) { return loadCase.temperatureLoads[k].member - 1; })};
}

void GatherMemberActions(const LoadCase& loadCase, const CaseLoadIndex& index, int m,
                         const MemberProperties& p, MemberActions& actions) {
  actions.points.clear();
  actions.lines.clear();
  actions.thermalStrain = 0.0;
  actions.thermalCurvature = 0.0;

  const LoadsByMember& filed = index.memberLoads;
  if (!filed.start.empty()) {
    for (int k = filed.start[m]; k < filed.start[m + 1]; ++k) {
      const MemberLoad& load = loadCase.memberLoads[filed.loads[k]];
      switch (load.kind) {
        case MemberLoadKind::PointForce: {
          // A point force has no length to project, so the projected flag is not passed on.
          const Components f = Resolve(p, load.direction, false, load.start);
          actions.points.push_back({OnMember(p, load.from), f.axial, f.transverse, 0.0});
          break;
        }
        case MemberLoadKind::PointMoment:
          actions.points.push_back({OnMember(p, load.from), 0.0, 0.0, load.start});
          break;
        case MemberLoadKind::Distributed: {
          const Components a = Resolve(p, load.direction, load.projected, load.start);
          const Components b = Resolve(p, load.direction, load.projected, load.end);
          actions.lines.push_back({OnMember(p, load.from), OnMember(p, load.to), a.axial, b.axial,
                                   a.transverse, b.transverse});
          break;
        }
      }
    }
  }
  const LoadsByMember& thermal = index.temperatureLoads;
  if (!thermal.start.empty()) {
    for (int k = thermal.start[m]; k < thermal.start[m + 1]; ++k) {
      const TemperatureLoad& load = loadCase.temperatureLoads[thermal.loads[k]];
      actions.thermalStrain += p.expansion * load.uniform;
      // Skipping a zero gradient also avoids dividing by a depth of zero, which would give NaN.
      if (load.gradient != 0.0) actions.thermalCurvature -= p.expansion * load.gradient / p.depth;
    }
  }
  if (loadCase.selfWeightFactor != 0.0 && p.weight != 0.0) {
    const Components w =
        Resolve(p, LoadDirection::GlobalY, false, -(p.weight * loadCase.selfWeightFactor));
    actions.lines.push_back({0.0, p.length, w.axial, w.axial, w.transverse, w.transverse});
  }
  // BuildMemberDiagram passes through the points once with a single index, so they must be in
  // order of position. Those at equal positions keep the order of the case.
  std::stable_sort(actions.points.begin(), actions.points.end(),
                   [](const PointAction& a, const PointAction& b) { return a.at < b.at; });
}

}  // namespace planeframe
