// Frame models built in code, for the analysis tests and the benchmark:
// small helpers that append nodes, members, sections, materials and load
// cases to a FrameModel, and a generator of regular multi-storey frames.
#pragma once

#include <string>
#include <utility>

#include "frame_model/frame_model.h"

namespace planeframe::frames {

inline FreedomSupport Free() { return {}; }
inline FreedomSupport Fixed() { return {Restraint::Fixed, 0.0}; }
inline FreedomSupport Spring(double k) { return {Restraint::Spring, k}; }

// Appends a node; returns its number (1-based).
inline int AddNode(FrameModel& model, double x, double y, FreedomSupport u = Free(),
                   FreedomSupport v = Free(), FreedomSupport r = Free(), double angle = 0.0) {
  FrameNode node;
  node.x = x;
  node.y = y;
  node.supportAngle = angle;
  node.support[0] = u;
  node.support[1] = v;
  node.support[2] = r;
  model.nodes.push_back(node);
  return static_cast<int>(model.nodes.size());
}

// Appends a section and returns its index (0-based).
inline int AddSection(FrameModel& model, std::string name, double area, double inertia,
                      double depth = 0.0) {
  model.sections.push_back({std::move(name), area, inertia, depth});
  return static_cast<int>(model.sections.size()) - 1;
}

inline int AddMaterial(FrameModel& model, std::string name, double modulus,
                       double expansion = 0.0, double unitWeight = 0.0) {
  model.materials.push_back({std::move(name), modulus, expansion, unitWeight});
  return static_cast<int>(model.materials.size()) - 1;
}

// Appends a member from node i to node j; returns its number (1-based).
inline int AddMember(FrameModel& model, int i, int j, int section = 0, int material = 0,
                     EndRelease atI = EndRelease::Rigid, EndRelease atJ = EndRelease::Rigid) {
  FrameMember member;
  member.i = i;
  member.j = j;
  member.section = section;
  member.material = material;
  member.releases[0] = atI;
  member.releases[1] = atJ;
  model.members.push_back(member);
  return static_cast<int>(model.members.size());
}

// Appends a load case; returns it (valid until the next case is added).
inline LoadCase& AddCase(FrameModel& model, std::string name,
                         LoadCaseKind kind = LoadCaseKind::Other) {
  model.loadCases.push_back({});
  model.loadCases.back().name = std::move(name);
  model.loadCases.back().kind = kind;
  return model.loadCases.back();
}

inline MemberLoad PointForce(int member, double at, LoadDirection direction, double value) {
  MemberLoad load;
  load.member = member;
  load.kind = MemberLoadKind::PointForce;
  load.direction = direction;
  load.from = at;
  load.start = value;
  return load;
}

inline MemberLoad PointMoment(int member, double at, double value) {
  MemberLoad load;
  load.member = member;
  load.kind = MemberLoadKind::PointMoment;
  load.from = at;
  load.start = value;
  return load;
}

// A distributed load from `from` to `to`, start to end, linear between.
inline MemberLoad Distributed(int member, LoadDirection direction, double from, double to,
                              double start, double end, bool projected = false) {
  MemberLoad load;
  load.member = member;
  load.kind = MemberLoadKind::Distributed;
  load.direction = direction;
  load.projected = projected;
  load.from = from;
  load.to = to;
  load.start = start;
  load.end = end;
  return load;
}

// A regular frame of bays x storeys in kN and m: bays of 6 m, storeys of
// 3.5 m, fixed column bases; columns H-300x300, beams H-400x200, steel.
// Nodes storey by storey from the ground, left to right (the bases first);
// members: each storey's columns, then its beams. Three load cases: "D"
// (dead: 12 kN/m down on every beam and the self-weight), "L" (live: 30 kN
// down at the middle of every beam) and "W" (wind: 8 kN along x at every
// node of the windward column above the ground); two combinations,
// "1.2D+1.6L" and "1.2D+1.0W+0.5L", and the envelope "ULS" of both when
// withEnvelope.
inline FrameModel RegularFrame(int bays, int storeys, bool withEnvelope = true) {
  FrameModel model;
  model.title = "Regular frame " + std::to_string(bays) + " x " + std::to_string(storeys);
  model.units = {FrameForceUnit::Kilonewton, FrameLengthUnit::Metre};
  const int column = AddSection(model, "H-300x300", 1.198e-2, 2.04e-4, 0.3);
  const int beam = AddSection(model, "H-400x200", 8.337e-3, 2.35e-4, 0.4);
  AddMaterial(model, "steel", 2.05e8, 1.2e-5, 77.0);
  const int perRow = bays + 1;
  model.nodes.reserve(static_cast<std::size_t>(perRow) * (storeys + 1));
  model.members.reserve(static_cast<std::size_t>(2 * bays + 1) * storeys);
  for (int c = 0; c < perRow; ++c) AddNode(model, 6.0 * c, 0.0, Fixed(), Fixed(), Fixed());
  LoadCase dead, live, wind;
  dead.name = "D";
  dead.kind = LoadCaseKind::Dead;
  dead.selfWeightFactor = 1.0;
  live.name = "L";
  live.kind = LoadCaseKind::Live;
  wind.name = "W";
  wind.kind = LoadCaseKind::Wind;
  for (int s = 1; s <= storeys; ++s) {
    const int first = s * perRow + 1;
    for (int c = 0; c < perRow; ++c) {
      AddNode(model, 6.0 * c, 3.5 * s);
      AddMember(model, first + c - perRow, first + c, column, 0);
    }
    for (int b = 0; b < bays; ++b) {
      const int m = AddMember(model, first + b, first + b + 1, beam, 0);
      dead.memberLoads.push_back(Distributed(m, LoadDirection::GlobalY, 0.0, 6.0, -12.0, -12.0));
      live.memberLoads.push_back(PointForce(m, 3.0, LoadDirection::GlobalY, -30.0));
    }
    wind.nodalLoads.push_back({first, 8.0, 0.0, 0.0});
  }
  model.loadCases = {std::move(dead), std::move(live), std::move(wind)};
  model.combinations = {{"1.2D+1.6L", {{0, 1.2}, {1, 1.6}}},
                        {"1.2D+1.0W+0.5L", {{0, 1.2}, {2, 1.0}, {1, 0.5}}}};
  if (withEnvelope) model.envelopes = {{"ULS", {0, 1}}};
  return model;
}

}  // namespace planeframe::frames
