// What the model file's tests share: reading a file whole, the example
// models, and two frame models compared to the last bit of every value.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame_model/frame_model.h"

namespace planeframe::testing {

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string and no error here, so the failure shows up in whatever uses the text.
inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every model.json under examples/, in a fixed order.
inline std::vector<std::filesystem::path> ExampleModelFiles() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  // The examples directory is a sibling of the test data directory.
  const fs::path examples = fs::path(PLANEFRAME_TEST_DATA).parent_path() / "examples";
  // A missing directory makes the iterator throw, so it cannot pass for an empty list of examples.
  for (const auto& entry : fs::recursive_directory_iterator(examples)) {
    if (entry.path().filename() == "model.json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting gives the tests the same sequence on each
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

// Equal to the bit: the sign of a zero counts.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// EXPECT_PRED2 prints both values when they differ, which EXPECT_TRUE around the call would not.
// The name is qualified from the global namespace so that the macro works wherever it is used. Two
// NaNs with the same bits count as equal here, though == would tell them apart.
#define PLANEFRAME_EXPECT_BITS(a, b) EXPECT_PRED2(::planeframe::testing::SameBits, a, b)

// Doubles are compared by their bits and the other fields with ==. Sizes are asserted before each
// loop, because the loop indexes both vectors by the size of the first. A failed ASSERT leaves
// this function only: the caller goes on, and the parts after the mismatch are not compared. Order
// counts too, so the same items in another sequence are a difference. A field added to the model
// has to be added here as well, or a difference in it goes unnoticed.
inline void ExpectSameModel(const FrameModel& a, const FrameModel& b) {
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.units.force, b.units.force);
  EXPECT_EQ(a.units.length, b.units.length);
  ASSERT_EQ(a.nodes.size(), b.nodes.size());
  for (std::size_t k = 0; k < a.nodes.size(); ++k) {
    // Traces count from 1, as the node numbers in loads and members do, so index 0 is reported as
    // node 1.
    SCOPED_TRACE("node " + std::to_string(k + 1));
    PLANEFRAME_EXPECT_BITS(a.nodes[k].x, b.nodes[k].x);
    PLANEFRAME_EXPECT_BITS(a.nodes[k].y, b.nodes[k].y);
    PLANEFRAME_EXPECT_BITS(a.nodes[k].supportAngle, b.nodes[k].supportAngle);
    // The three freedoms of a node: two displacements and the rotation.
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(a.nodes[k].support[f].restraint, b.nodes[k].support[f].restraint);
      // Compared whatever the restraint is, so a stiffness left behind on a freedom that is not a
      // spring also counts as a difference.
      PLANEFRAME_EXPECT_BITS(a.nodes[k].support[f].stiffness, b.nodes[k].support[f].stiffness);
    }
  }
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t k = 0; k < a.sections.size(); ++k) {
    EXPECT_EQ(a.sections[k].name, b.sections[k].name);
    PLANEFRAME_EXPECT_BITS(a.sections[k].area, b.sections[k].area);
    PLANEFRAME_EXPECT_BITS(a.sections[k].inertia, b.sections[k].inertia);
    PLANEFRAME_EXPECT_BITS(a.sections[k].depth, b.sections[k].depth);
  }
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (std::size_t k = 0; k < a.materials.size(); ++k) {
    EXPECT_EQ(a.materials[k].name, b.materials[k].name);
    PLANEFRAME_EXPECT_BITS(a.materials[k].modulus, b.materials[k].modulus);
    PLANEFRAME_EXPECT_BITS(a.materials[k].expansion, b.materials[k].expansion);
    PLANEFRAME_EXPECT_BITS(a.materials[k].unitWeight, b.materials[k].unitWeight);
  }
  ASSERT_EQ(a.members.size(), b.members.size());
  for (std::size_t k = 0; k < a.members.size(); ++k) {
    SCOPED_TRACE("member " + std::to_string(k + 1));
    EXPECT_EQ(a.members[k].i, b.members[k].i);
    EXPECT_EQ(a.members[k].j, b.members[k].j);
    EXPECT_EQ(a.members[k].section, b.members[k].section);
    EXPECT_EQ(a.members[k].material, b.members[k].material);
    // One release for each end of the member.
    EXPECT_EQ(a.members[k].releases[0], b.members[k].releases[0]);
    EXPECT_EQ(a.members[k].releases[1], b.members[k].releases[1]);
  }
  ASSERT_EQ(a.loadCases.size(), b.loadCases.size());
  for (std::size_t c = 0; c < a.loadCases.size(); ++c) {
    const LoadCase& p = a.loadCases[c];
    const LoadCase& q = b.loadCases[c];
    // Uses the name from the first model; if the names differ, the check that follows shows both.
    SCOPED_TRACE("load case " + p.name);
    EXPECT_EQ(p.name, q.name);
    EXPECT_EQ(p.kind, q.kind);
    PLANEFRAME_EXPECT_BITS(p.selfWeightFactor, q.selfWeightFactor);
    ASSERT_EQ(p.nodalLoads.size(), q.nodalLoads.size());
    for (std::size_t k = 0; k < p.nodalLoads.size(); ++k) {
      EXPECT_EQ(p.nodalLoads[k].node, q.nodalLoads[k].node);
      PLANEFRAME_EXPECT_BITS(p.nodalLoads[k].fx, q.nodalLoads[k].fx);
      PLANEFRAME_EXPECT_BITS(p.nodalLoads[k].fy, q.nodalLoads[k].fy);
      PLANEFRAME_EXPECT_BITS(p.nodalLoads[k].moment, q.nodalLoads[k].moment);
    }
    ASSERT_EQ(p.memberLoads.size(), q.memberLoads.size());
    for (std::size_t k = 0; k < p.memberLoads.size(); ++k) {
      const MemberLoad& l = p.memberLoads[k];
      const MemberLoad& m = q.memberLoads[k];
      EXPECT_EQ(l.member, m.member);
      EXPECT_EQ(l.kind, m.kind);
      EXPECT_EQ(l.direction, m.direction);
      EXPECT_EQ(l.projected, m.projected);
      PLANEFRAME_EXPECT_BITS(l.from, m.from);
      // Exact to the bit, so an end position computed again with a different last digit is caught
      // even though the load looks the same when printed.
      PLANEFRAME_EXPECT_BITS(l.to, m.to);
      PLANEFRAME_EXPECT_BITS(l.start, m.start);
      PLANEFRAME_EXPECT_BITS(l.end, m.end);
    }
    ASSERT_EQ(p.temperatureLoads.size(), q.temperatureLoads.size());
    for (std::size_t k = 0; k < p.temperatureLoads.size(); ++k) {
      EXPECT_EQ(p.temperatureLoads[k].member, q.temperatureLoads[k].member);
      PLANEFRAME_EXPECT_BITS(p.temperatureLoads[k].uniform, q.temperatureLoads[k].uniform);
      PLANEFRAME_EXPECT_BITS(p.temperatureLoads[k].gradient, q.temperatureLoads[k].gradient);
    }
    ASSERT_EQ(p.settlements.size(), q.settlements.size());
    for (std::size_t k = 0; k < p.settlements.size(); ++k) {
      EXPECT_EQ(p.settlements[k].node, q.settlements[k].node);
      EXPECT_EQ(p.settlements[k].freedom, q.settlements[k].freedom);
      PLANEFRAME_EXPECT_BITS(p.settlements[k].value, q.settlements[k].value);
    }
  }
  ASSERT_EQ(a.combinations.size(), b.combinations.size());
  for (std::size_t c = 0; c < a.combinations.size(); ++c) {
    EXPECT_EQ(a.combinations[c].name, b.combinations[c].name);
    ASSERT_EQ(a.combinations[c].terms.size(), b.combinations[c].terms.size());
    for (std::size_t k = 0; k < a.combinations[c].terms.size(); ++k) {
      EXPECT_EQ(a.combinations[c].terms[k].loadCase, b.combinations[c].terms[k].loadCase);
      PLANEFRAME_EXPECT_BITS(a.combinations[c].terms[k].factor, b.combinations[c].terms[k].factor);
    }
  }
  ASSERT_EQ(a.envelopes.size(), b.envelopes.size());
  for (std::size_t e = 0; e < a.envelopes.size(); ++e) {
    EXPECT_EQ(a.envelopes[e].name, b.envelopes[e].name);
    // Compared as a whole list, so a difference in length or order fails here without a loop.
    EXPECT_EQ(a.envelopes[e].combinations, b.envelopes[e].combinations);
  }
  // The flag and the titles are checked separately, so title bytes that differ are reported even
  // when both flags are false.
  EXPECT_EQ(a.legacy.present, b.legacy.present);
  // The raw title bytes, in which padding blanks and zero bytes count; two titles that decode to
  // the same text can still differ here.
  EXPECT_EQ(a.legacy.nodalLoadTitle, b.legacy.nodalLoadTitle);
  EXPECT_EQ(a.legacy.memberLoadTitle, b.legacy.memberLoadTitle);
}

}  // namespace planeframe::testing
