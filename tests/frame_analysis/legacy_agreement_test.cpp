// The two paths agree: every model that planeframe solves (the golden cases
// and the examples), converted to a frame model and solved by the sparse
// analysis, prints what planeframe printed. Differences in the last printed
// digit are allowed where the legacy solution rounds its pivots to single
// precision, and each one is named in the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "frame_analysis/analyse_frame.h"
#include "model_file/legacy_conversion.h"
#include "results_file/write_results.h"
#include "run/run_model.h"
#include "textio/units.h"

namespace planeframe {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The models planeframe runs to its results: the golden cases with an
// output.dat and the prompt on the console, and the examples.
std::vector<fs::path> SolvedModels() {
  std::vector<fs::path> models;
  const fs::path tests = PLANEFRAME_TEST_DATA;
  for (const auto& entry : fs::directory_iterator(tests / "golden")) {
    const fs::path folder = entry.path();
    if (!fs::exists(folder / "input.dat") || !fs::exists(folder / "expected-output.dat")) continue;
    if (ReadBytes(folder / "expected-console").find("Press any key") == std::string::npos) continue;
    models.push_back(folder);
  }
  for (const auto& entry : fs::directory_iterator(tests.parent_path() / "examples")) {
    if (fs::exists(entry.path() / "input.dat") && fs::exists(entry.path() / "output.dat")) {
      models.push_back(entry.path());
    }
  }
  std::sort(models.begin(), models.end());
  return models;
}

fs::path ExpectedOutput(const fs::path& folder) {
  return fs::exists(folder / "expected-output.dat") ? folder / "expected-output.dat"
                                                    : folder / "output.dat";
}

// In a child process in a scratch folder holding the model's input.dat:
// reads it as planeframe does, converts it, solves the frame model, and
// writes its results through planeframe's own results file writer, so that
// output.dat holds the new path's numbers in the legacy layout.
void WriteNewPathOutput() {
  ModelStore& s = Model;
  RunModel(s, ShowModelSteps);
  const FrameModel model = FrameModelFromLegacy(s);
  const FrameResults results = AnalyseFrame(model);
  if (results.mechanism.found || results.cases.size() != 1) _exit(97);
  const FrameResult& r = results.cases[0];
  for (int n = 1; n <= s.NodeCount; ++n) {
    for (int k = 1; k <= 3; ++k) {
      s.Displacements(3 * n - 3 + k) = r.displacements[n - 1][k - 1];
      s.Reactions(3 * n - 3 + k) = r.reactions[n - 1][k - 1];
    }
  }
  // The end forces in member axes, from the table row (the inverse of
  // MemberTableRowOf: negations only, exact).
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberEndRow& row = r.memberEndForces[m - 1];
    s.MemberEndForces(1, m) = row.N1;
    s.MemberEndForces(2, m) = row.S1;
    s.MemberEndForces(3, m) = -row.M1;
    s.MemberEndForces(4, m) = -row.N2;
    s.MemberEndForces(5, m) = -row.S2;
    s.MemberEndForces(6, m) = row.M2;
  }
  ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
  WriteResults(s);
  CloseAllUnits();
  _exit(0);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Whether two printed numbers differ by at most one unit of their last
// digit (same number of decimals).
bool LastDigitApart(const std::string& a, const std::string& b) {
  const auto decimals = [](const std::string& w) {
    const auto point = w.find('.');
    return point == std::string::npos ? -1 : static_cast<int>(w.size() - point - 1);
  };
  if (decimals(a) < 0 || decimals(a) != decimals(b)) return false;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  if (*endA != '\0' || *endB != '\0') return false;
  return std::fabs(x - y) <= 1.000001 * std::pow(10.0, -decimals(a));
}

// The values whose last printed digit differs between the two paths: the
// case, the results file's line, the legacy text and the new one.
const std::vector<std::string> KnownLastDigitDifferences = {
    "gable-frame line 6: 0.00449761 / 0.00449762",
    "gable-frame line 6: 0.00051432 / 0.00051433",
    "gable-frame line 7: 0.01018720 / 0.01018721",
    "full-store line 56: 0.00027201 / 0.00027200",
    "full-store line 89: 0.00001478 / 0.00001479",
    "slender-cantilever-fifth-metre line 59: -0.48803334 / -0.48803333",
    "slender-cantilever-fifth-metre line 62: -0.53599734 / -0.53599733",
    "slender-cantilever-fifth-metre line 65: -0.58543734 / -0.58543733",
    "slender-cantilever-fifth-metre line 68: -0.63624534 / -0.63624533",
    "slender-cantilever-fifth-metre line 71: -0.68831334 / -0.68831333",
    "slender-cantilever-fifth-metre line 74: -0.74153334 / -0.74153333",
    "slender-cantilever-fifth-metre line 77: -0.79579734 / -0.79579733",
    "slender-cantilever-fifth-metre line 80: -0.85099734 / -0.85099733",
    "slender-cantilever-fifth-metre line 83: -0.90702534 / -0.90702533",
    "slender-cantilever-fifth-metre line 86: -0.96377334 / -0.96377333",
    "slender-cantilever-fifth-metre line 89: -1.02113334 / -1.02113333",
    "slender-cantilever-fifth-metre line 92: -1.07899734 / -1.07899733",
    "slender-cantilever-fifth-metre line 95: -1.13725734 / -1.13725733",
    "slender-cantilever-fifth-metre line 98: -1.19580534 / -1.19580533",
    "slender-cantilever-fifth-metre line 101: -1.25453334 / -1.25453333",
};

TEST(LegacyAgreement, EverySolvedModelPrintsPlaneframesValuesToTheirPrintedDigits) {
  std::vector<std::string> lastDigit;
  int compared = 0;
  for (const fs::path& folder : SolvedModels()) {
    SCOPED_TRACE(folder.filename().string());
    char scratchName[] = "/tmp/planeframe-agreement-XXXXXX";
    ASSERT_NE(mkdtemp(scratchName), nullptr);
    const fs::path scratch = scratchName;
    fs::copy_file(folder / "input.dat", scratch / "input.dat");
    const testing::ChildRun run = testing::RunInChild(WriteNewPathOutput, scratch.string());
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::vector<std::string> expected = Lines(ReadBytes(ExpectedOutput(folder)));
    const std::vector<std::string> actual = Lines(ReadBytes(scratch / "output.dat"));
    fs::remove_all(scratch);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (actual[k] == expected[k]) continue;
      const std::vector<std::string> want = Words(expected[k]);
      const std::vector<std::string> got = Words(actual[k]);
      ASSERT_EQ(got.size(), want.size()) << "line " << k + 1;
      for (std::size_t w = 0; w < want.size(); ++w) {
        if (got[w] == want[w]) continue;
        EXPECT_TRUE(LastDigitApart(want[w], got[w]))
            << "line " << k + 1 << ": planeframe " << want[w] << ", new " << got[w];
        lastDigit.push_back(folder.filename().string() + " line " + std::to_string(k + 1) + ": " +
                            want[w] + " / " + got[w]);
      }
    }
    ++compared;
  }
  EXPECT_GE(compared, 10);
  EXPECT_EQ(lastDigit, KnownLastDigitDifferences);
}

}  // namespace
}  // namespace planeframe
