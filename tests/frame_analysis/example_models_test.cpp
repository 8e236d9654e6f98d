// The example models (examples/models/*/model.json), read by the model
// file's reader and solved: each holds the closed form its README gives,
// and every solution is in balance with its diagrams meeting its ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame_analysis/analyse_frame.h"
#include "frame_checks.h"
#include "model_file/model_file.h"

namespace planeframe {
namespace {

namespace fs = std::filesystem;

// One value of a solved example, with the README's closed form (kN, m).
struct ExampleValue {
  // Name of the example's folder under Examples; its model.json is the file that gets solved.
  const char* folder;
  const char* what;
  // Picks one number out of the solved results. Indices count from 0 while nodes and members are
  // numbered from 1, so reactions[1][1] is the second component at node 2, and cases[1] is the
  // second load case.
  double (*of)(const FrameResults&);
  // Must not be zero: the tolerance is a millionth of its size, so 20.0 allows 2e-5 either way,
  // whereas 0 would allow nothing.
  double expected;
};

const ExampleValue ExampleValues[] = {
    {"beam-on-spring", "spring force",
     [](const FrameResults& r) { return r.cases[0].reactions[1][1]; }, 7.427114},
    {"beam-on-spring", "tip deflection",
     [](const FrameResults& r) { return r.cases[0].displacements[1][1]; }, -3.713557e-3},
    {"cantilever-self-weight", "moment at the support",
     [](const FrameResults& r) { return r.cases[0].reactions[0][2]; }, 4.502575},
    {"cantilever-self-weight", "tip deflection",
     [](const FrameResults& r) { return r.cases[0].displacements[1][1]; }, -1.903934e-3},
    {"fixed-beam-partial-and-trapezoidal", "partial: end moment at node 1",
     [](const FrameResults& r) { return r.cases[0].memberEndForces[0].M1; }, -36.666667},
    {"fixed-beam-partial-and-trapezoidal", "trapezoidal: end moment at node 2",
     [](const FrameResults& r) { return r.cases[1].memberEndForces[0].M2; }, -58.666667},
    {"fixed-beam-temperature", "gradient: moment",
     [](const FrameResults& r) { return r.cases[0].memberEndForces[0].M1; }, 11.8244},
    {"fixed-beam-temperature", "uniform: compression",
     [](const FrameResults& r) { return r.cases[1].memberEndForces[0].N1; }, 345.2364},
    {"inclined-roller", "roller across its plane",
     [](const FrameResults& r) { return r.cases[0].reactions[1][1]; }, 34.641016},
    {"inclined-roller", "axial force",
     [](const FrameResults& r) { return r.cases[0].memberEndForces[0].N1; }, 17.320508},
    {"propped-cantilever-point-load", "reaction at the roller",
     [](const FrameResults& r) { return r.cases[0].reactions[1][1]; }, 2.962963},
    {"propped-cantilever-point-load", "moment under the load",
     [](const FrameResults& r) { return r.cases[0].memberExtremes[0].M.max; }, 11.851852},
    {"three-hinged-portal", "thrust at the left base",
     [](const FrameResults& r) { return r.cases[0].reactions[0][0]; }, 20.0},
    {"three-hinged-portal", "moment at the eaves",
     [](const FrameResults& r) { return r.cases[0].memberEndForces[0].M2; }, -80.0},
    {"two-span-settlement", "reaction at the middle support",
     [](const FrameResults& r) { return r.cases[0].reactions[1][1]; }, -4.105694},
    {"two-span-settlement", "moment over the middle support",
     [](const FrameResults& r) { return r.cases[0].memberEndForces[0].M2; }, 12.317083},
};

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal
// assertion. After a refusal the caller therefore still gets a model, in whatever state the reader
// left it. A file that cannot be opened reaches the reader as empty text.
FrameModel ReadExample(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  FrameModel model;
  ModelFileError error;
  EXPECT_TRUE(ReadModelFile(text.str(), model, error)) << error.Message();
  return model;
}

// The examples folder sits beside the test data folder, so /a/tests leads to /a/examples/models. A
// trailing slash on the macro would break this, as parent_path would then strip only the slash.
const fs::path Examples = fs::path(PLANEFRAME_TEST_DATA).parent_path() / "examples" / "models";

TEST(FrameAnalysis, EveryExampleModelSolvesInBalance) {
  int solved = 0;
  for (const auto& entry : fs::directory_iterator(Examples)) {
    if (!fs::exists(entry.path() / "model.json")) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const FrameModel model = ReadExample(entry.path() / "model.json");
    // A mechanism ends only the helper, not this loop, so the remaining examples are still checked
    // and this one still counts as solved.
    ExpectConsistent(model, AnalyseFrame(model));
    ++solved;
  }
  // Without this, a folder holding no models would pass with nothing checked.
  EXPECT_GT(solved, 0);
}

TEST(FrameAnalysis, ExampleModelsHoldTheirClosedForms) {
  for (const ExampleValue& v : ExampleValues) {
    SCOPED_TRACE(std::string(v.folder) + ": " + v.what);
    const FrameModel model = ReadExample(Examples / v.folder / "model.json");
    const FrameResults results = AnalyseFrame(model);
    // Must come before v.of reads the results; failing here ends the whole test, leaving later
    // rows unchecked.
    ASSERT_FALSE(results.mechanism.found) << results.mechanism.message;
    // The READMEs give seven significant digits.
    EXPECT_NEAR(v.of(results), v.expected, 1e-6 * std::abs(v.expected));
  }
}

}  // namespace
}  // namespace planeframe
