/*
 * Compares load vectors and member intensities with values worked out by hand for small
 * structures. Each case fills a ModelStore directly with nodes and members, so input.dat needs to
 * hold just the load lines. The child process writes its results to a text file, and the parent
 * reads them back and checks them entry by entry.
 */
#include "input/read_loads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "analysis/equivalent_nodal_loads.h"
#include "model/model_store.h"
#include "textio/units.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

struct Node {
  double x, y;
};
struct Member {
  int i, j;
};

struct LoadCase {
  const char* name;
  std::vector<Node> nodes;
  std::vector<Member> members;
  // Two blocks, each under a quoted title: records of node, direction and value up to node 0, then
  // records of member and intensity up to member 0.
  std::string loadSection;            // the lines of "input.dat" after the members
  std::vector<double> loadVector;     // LoadVector(1..3*NodeCount)
  std::vector<double> memberUdl;      // MemberUdl(1..MemberCount)
};

// Runs ReadLoads and then AddEquivalentNodalLoads on a store holding the case's structure, in a child process
// (the units are process-wide), and returns LoadVector followed by MemberUdl.
std::vector<double> LoadsOf(const LoadCase& c, ChildRun& run) {
  ScratchDirectory dir;
  WriteWholeFile(dir / "input.dat", c.loadSection);
  run = RunInChild(
      [&] {
        // Static storage starts zeroed, which the counting up from zero below relies on.
        static ModelStore s;
        for (const Node& n : c.nodes) {
          ++s.NodeCount;
          s.NodeX(s.NodeCount) = n.x;
          s.NodeY(s.NodeCount) = n.y;
        }
        for (const Member& m : c.members) {
          ++s.MemberCount;
          s.MemberNodes(1, s.MemberCount) = m.i;
          s.MemberNodes(2, s.MemberCount) = m.j;
        }
        // Relative names resolve in the scratch directory handed to RunInChild, which is why
        // loads.txt can be read back from dir afterwards.
        ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
        ReadLoads(s, Echo::On);
        AddEquivalentNodalLoads(s, s.LoadVector);
        std::FILE* out = std::fopen("loads.txt", "w");
        // Hexadecimal floats carry the exact double through the text, so the tolerance below
        // covers the arithmetic alone.
        for (int g = 1; g <= 3 * s.NodeCount; ++g) std::fprintf(out, "%a\n", s.LoadVector(g));
        for (int m = 1; m <= s.MemberCount; ++m) std::fprintf(out, "%a\n", s.MemberUdl(m));
        std::fclose(out);
        // Ends the child without running exit handlers or static destructors; loads.txt has to be
        // closed before this.
        std::_Exit(0);
      },
      dir.path);
  std::vector<double> values;
  std::istringstream lines(ReadWholeFile(dir / "loads.txt"));
  for (std::string line; std::getline(lines, line);) values.push_back(std::strtod(line.c_str(), nullptr));
  return values;
}

// Nodal loads are assigned, a later record replacing an earlier one; member
// loads add their equivalent nodal loads on top of them afterwards, turned
// into global axes, so a member entered either way round loads its nodes
// alike.
TEST(ReadLoads, NodalLoadsAssignedThenMemberLoadsAdded) {
  // End moment w * L^2 / 12 for w = 1 and L = 4, that is 16 / 12; the end forces are w * L / 2 =
  // 2.
  const double third = 4.0 / 3;
  // The inclined member has L = 5, so each end takes 5 / 2 = 2.5. Only the part of the load across
  // the member bends it, 3 / 5 = 0.6, which gives moments of 0.6 * 25 / 12 = 1.25.
  const LoadCase cases[] = {
      {"a later nodal record for the same freedom replaces the earlier one",
       {{0, 0}, {4, 0}},
       {{1, 2}},
       "'N'\n    2    2    -1.000\n    2    2    -3.000\n    1    3     2.000\n"
       "    0    0     0.000\n'M'\n    0\n",
       {0, 0, 2, 0, -3, 0},
       {0}},
      {"a nodal load and the member load at the same freedom add up",
       {{0, 0}, {4, 0}},
       {{1, 2}},
       "'N'\n    2    2    -1.000\n    0    0     0.000\n'M'\n    1         -1.000\n    0\n",
       {0, -2, -third, 0, -3, third},
       {-1}},
      {"a horizontal member entered from right to left",
       {{0, 0}, {4, 0}},
       {{2, 1}},
       "'N'\n    0    0     0.000\n'M'\n    1         -1.000\n    0\n",
       {0, -2, -third, 0, -2, third},
       {-1}},
      {"an inclined member: components along and across it turned back",
       {{0, 0}, {3, 4}},
       {{1, 2}},
       "'N'\n    0    0     0.000\n'M'\n    1         -1.000\n    0\n",
       {0, -2.5, -1.25, 0, -2.5, 1.25},
       {-1}},
      {"a vertical member: half the load at each end, no moments",
       {{0, 0}, {0, 4}},
       {{1, 2}},
       "'N'\n    0    0     0.000\n'M'\n    1         -1.000\n    0\n",
       {0, -2, 0, 0, -2, 0},
       {-1}},
      {"a member without a load record keeps an intensity of zero",
       {{0, 0}, {4, 0}, {8, 0}},
       {{1, 2}, {2, 3}},
       "'N'\n    0    0     0.000\n'M'\n    2         -1.000\n    0\n",
       {0, 0, 0, 0, -2, -third, 0, -2, third},
       {0, -1}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChildRun run;
    const std::vector<double> values = LoadsOf(c, run);
    // Checked before the values, so a child that failed is reported with its own error output.
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    std::vector<double> expected = c.loadVector;
    expected.insert(expected.end(), c.memberUdl.begin(), c.memberUdl.end());
    // The loop indexes both vectors by the expected size, so a mismatch has to stop the test here.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(values[k], expected[k], 1e-15) << "entry " << k + 1;
    }
  }
}

}  // namespace
}  // namespace planeframe
