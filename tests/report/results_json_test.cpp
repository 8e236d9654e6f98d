/*
 * Checks the JSON text that ResultsJson writes for a small solved frame: its key order, numbers,
 * signs, units and titles. Cantilever builds and analyses the frame in its constructor, and
 * Document turns store and outcome into text and parses that back, so most tests compare parsed
 * values with the store or with hand-worked statics. The zero and non-finite test instead
 * overwrites results after the analysis and inspects the raw text. The test of RecentJsonNumbers
 * needs no frame: it compares two ways of writing numbers.
 */
#include "report/results_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame_models.h"
#include "analysis/analyse_model.h"
#include "report/json_rows.h"

namespace planeframe {
namespace {

using Json = nlohmann::ordered_json;

// Works as an order check because ordered_json iterates in the order of the parsed text; plain
// nlohmann::json would sort the keys. Comparing the whole vector also catches a missing or an
// extra key.
std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Cantilever of length 2 from node 1 (fixed) to node 2, tip load -1 along y
// and a moment 0.5 at the tip, and a second member 2 -> 3 with w = -2.
struct Cantilever {
  std::unique_ptr<ModelStore> store = std::make_unique<ModelStore>();
  // Kept beside the store because the accuracyGuard values of the document come from here, not
  // from the model.
  SolveOutcome outcome{};

  Cantilever() {
    ModelStore& s = *store;
    frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
    frames::AddNode(s, 2.0, 0.0, 0, 0, 0);
    frames::AddNode(s, 3.0, 0.0, 0, 0, 0);
    frames::AddMember(s, 1, 2, 1000.0, 100.0);
    frames::AddMember(s, 2, 3, 1000.0, 100.0);
    // Freedom 3 * node - 3 + direction: 5 is y at node 2, 6 the moment there. The value goes into
    // both arrays because LoadVector later takes in the member loads, while NodalLoads keeps the
    // loads as given.
    for (auto [g, value] : {std::pair{5, -1.0}, std::pair{6, 0.5}}) {
      s.LoadVector(g) = value;
      s.NodalLoads(g) = value;
    }
    // Must follow the loop above, which assigns to LoadVector: run earlier, the equivalent load
    // this adds at freedom 5 would be overwritten.
    frames::AddMemberLoad(s, 2, -2.0);
    frames::NumberAndAssemble(s);
    outcome = AnalyseModel(s, frames::Workspace(), {});
  }
  // Parsing throws on malformed JSON, so each test that calls this also checks the syntax.
  Json Document(const std::string& first = "A", const std::string& second = "B",
                ForceUnit units = ForceUnit::TonneForce) const {
    return Json::parse(ResultsJson(*store, outcome, first, second, "9.8.7", units));
  }
};

TEST(ResultsJson, HasTheDocumentedKeysInOrder) {
  const Json d = Cantilever().Document();
  using Keys = std::vector<std::string>;
  EXPECT_EQ(KeysOf(d), (Keys{"program", "version", "units", "model", "results"}));
  EXPECT_EQ(d["units"]["force"], "tf");
  EXPECT_EQ(d["units"]["moment"], "tf·m");
  EXPECT_EQ(d["program"], "planeframe-report");
  EXPECT_EQ(d["version"], "9.8.7");
  EXPECT_EQ(KeysOf(d["model"]), (Keys{"nodes", "members", "nodalLoads", "memberLoads", "titles"}));
  EXPECT_EQ(KeysOf(d["model"]["nodes"][0]), (Keys{"node", "x", "y", "restraints"}));
  EXPECT_EQ(KeysOf(d["model"]["members"][0]), (Keys{"member", "i", "j", "EA", "EI", "length"}));
  EXPECT_EQ(KeysOf(d["model"]["nodalLoads"][0]), (Keys{"node", "direction", "value"}));
  EXPECT_EQ(KeysOf(d["model"]["memberLoads"][0]), (Keys{"member", "w"}));
  EXPECT_EQ(KeysOf(d["results"]), (Keys{"displacements", "reactions", "memberEndForces",
                                        "memberExtremes", "accuracyGuard"}));
  EXPECT_EQ(KeysOf(d["results"]["displacements"][0]), (Keys{"node", "u", "v", "r"}));
  EXPECT_EQ(KeysOf(d["results"]["reactions"][0]), (Keys{"node", "Ru", "Rv", "M"}));
  EXPECT_EQ(KeysOf(d["results"]["memberEndForces"][0]),
            (Keys{"member", "N1", "N2", "S1", "S2", "M1", "M2"}));
  EXPECT_EQ(KeysOf(d["results"]["memberExtremes"][0]), (Keys{"member", "M", "V", "N"}));
  for (const char* q : {"M", "V", "N"}) {
    EXPECT_EQ(KeysOf(d["results"]["memberExtremes"][0][q]), (Keys{"max", "xMax", "min", "xMin"}));
  }
  EXPECT_EQ(KeysOf(d["results"]["accuracyGuard"]),
            (Keys{"solvedInDoublePrecision", "estimatedError"}));
}

TEST(ResultsJson, HoldsTheModelAndTheTablesWithTheirSigns) {
  const Cantilever c;
  const Json d = c.Document();
  const Json& model = d["model"];
  EXPECT_EQ(model["nodes"].size(), 3u);
  EXPECT_EQ(model["nodes"][0]["restraints"], Json::array({1, 1, 1}));
  EXPECT_EQ(model["nodes"][2]["x"], 3.0);
  // Node numbers count from 1 but JSON arrays from 0: members[1] is member 2, which starts at node
  // 2.
  EXPECT_EQ(model["members"][1]["i"], 2);
  EXPECT_EQ(model["members"][1]["length"], 1.0);
  // The nodal loads as given, not the load vector with the member loads in it.
  EXPECT_EQ(model["nodalLoads"], Json::parse(R"([{"node": 2, "direction": 2, "value": -1.0},
                                                 {"node": 2, "direction": 3, "value": 0.5}])"));
  // Member 1 has no load and so gets no entry, rather than one with w = 0.
  EXPECT_EQ(model["memberLoads"], Json::parse(R"([{"member": 2, "w": -2.0}])"));

  // Member 1 carries the load at node 2 and the 2 tf of member 2: V = 3
  // along it, M = -1 * 2 - 2 * 2.5 + 0.5 at the support, with the signs of
  // the output.dat table.
  const ModelStore& s = *c.store;
  // The store holds N, S, M of end 1 in rows 1 to 3 and of end 2 in rows 4 to 6. The table
  // reverses rows 3, 4 and 5, so the constant shear of member 1 reads 3 at both ends.
  const Json& forces = d["results"]["memberEndForces"][0];
  EXPECT_EQ(forces["N1"], s.MemberEndForces(1, 1) + 0.0);
  EXPECT_EQ(forces["S1"], s.MemberEndForces(2, 1));
  EXPECT_EQ(forces["S2"], -s.MemberEndForces(5, 1));
  EXPECT_EQ(forces["M1"], -s.MemberEndForces(3, 1));
  EXPECT_EQ(forces["M2"], s.MemberEndForces(6, 1));
  EXPECT_NEAR(forces["S1"].get<double>(), 3.0, 1e-6);
  // -2 - 5 + 0.5 = -6.5; the arm 2.5 reaches from the support to the middle of member 2.
  EXPECT_NEAR(forces["M1"].get<double>(), -1.0 * 2.0 - 2.0 * 1.0 * 2.5 + 0.5, 1e-6);
  EXPECT_NEAR(d["results"]["reactions"][0]["Rv"].get<double>(), 3.0, 1e-6);
  // Every number reads back as the very double.
  EXPECT_EQ(d["results"]["displacements"][2]["v"].get<double>(), s.Displacements(8));
  // Reactions use the same freedom numbering: 3 is the moment at node 1, as 8 above is v at node
  // 3.
  EXPECT_EQ(d["results"]["reactions"][0]["M"].get<double>(), s.Reactions(3));
  // Member 2, a cantilever under its own load: hogging wL^2/2 at its root.
  const Json& extremes = d["results"]["memberExtremes"][1]["M"];
  // Exact equality: the extreme at a member end has to be the tabulated end moment itself, not a
  // nearby recomputed value.
  EXPECT_EQ(extremes["min"], d["results"]["memberEndForces"][1]["M1"]);
  EXPECT_NEAR(extremes["min"].get<double>(), -1.0, 1e-6);
  EXPECT_EQ(extremes["xMin"], 0.0);
  // The largest moment is the zero at the free end, x = 1, since the moment is negative elsewhere.
  EXPECT_EQ(extremes["xMax"], 1.0);
  EXPECT_EQ(d["results"]["accuracyGuard"]["solvedInDoublePrecision"], false);
}

TEST(ResultsJson, WritesZerosWithoutSignAndNonFiniteValuesAsNull) {
  Cantilever c;
  ModelStore& s = *c.store;
  s.Displacements(4) = std::numeric_limits<double>::quiet_NaN();
  s.Reactions(1) = -std::numeric_limits<double>::infinity();
  // The table reverses this row, so a plain zero here reaches the writer as a negative one.
  s.MemberEndForces(4, 2) = 0.0;  // N2 = -0.0
  c.outcome.singlePrecisionError = 0.125;
  c.outcome.solvedInDoublePrecision = true;
  const std::string text = ResultsJson(s, c.outcome, "A", "B", "1");
  // The delimiter belongs to the search: "-0.0" alone would also match a genuine value such as
  // -0.05.
  EXPECT_EQ(text.find("-0.0\n"), std::string::npos);
  EXPECT_EQ(text.find("-0.0,"), std::string::npos);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  const Json d = Json::parse(text);
  EXPECT_TRUE(d["results"]["displacements"][1]["u"].is_null());
  EXPECT_TRUE(d["results"]["reactions"][0]["Ru"].is_null());
  // Compared as text because -0.0 == 0.0 holds for doubles and would hide a lost sign rule.
  EXPECT_EQ(d["results"]["memberEndForces"][1]["N2"].dump(), "0.0");
  EXPECT_EQ(d["results"]["accuracyGuard"],
            Json::parse(R"({"solvedInDoublePrecision": true, "estimatedError": 0.125})"));
}

// The table of recent numbers gives AppendJsonNumber's text whether a
// number is found there, new, or in the slot of another: far more numbers
// than slots, each written twice in a row and again much later, zeros of
// both signs and values that are not finite among them.
TEST(ResultsJson, RecentNumbersWriteWhatAppendJsonNumberWrites) {
  std::vector<double> values = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -1.2345678901234567e-308,
                                std::numeric_limits<double>::denorm_min(), 1e-05, 2.0, 3.5, 1e300};
  // Exponents run from -20 to 20 and multiples of 3 are negative, which spreads the values over
  // many magnitudes and both signs.
  for (int k = 1; k <= 20000; ++k) values.push_back(std::ldexp(1.0 / k, k % 41 - 20) * (k % 3 == 0 ? -1 : 1));
  // Lives through both passes, so the second meets slots that other numbers have since taken.
  RecentJsonNumbers recent;
  std::string expected, written;
  for (int pass = 0; pass < 2; ++pass) {
    for (double v : values) {
      for (int twice = 0; twice < 2; ++twice) {
        AppendJsonNumber(expected, v);
        expected += ',';
        recent.Append(written, v);
        written += ',';
      }
    }
  }
  EXPECT_EQ(written, expected);
  // Pins the text itself: the comparison above would also pass if both writers gave "-0.0". The 16
  // characters are 0.0 twice, then -0.0 twice.
  EXPECT_EQ(expected.substr(0, 16), "0.0,0.0,0.0,0.0,");
}

// In kN every force and every quantity made of one is the tf value times
// 9.80665, and the units say so; lengths, displacements and positions stay.
TEST(ResultsJson, GivesForcesInKilonewtonsWhenAsked) {
  const Cantilever c;
  // Both documents come from one solved frame, so they can differ only through the unit.
  const Json tf = c.Document();
  const Json kn = c.Document("A", "B", ForceUnit::Kilonewton);
  EXPECT_EQ(kn["units"]["force"], "kN");
  EXPECT_EQ(kn["units"]["moment"], "kN·m");
  EXPECT_EQ(kn["units"]["lineLoad"], "kN/m");
  const double f = 9.80665;
  struct Case {
    const char* part;
    const char* list;
    const char* key;
    bool scaled;
  } cases[] = {
      {"results", "reactions", "Rv", true},          {"results", "reactions", "M", true},
      {"results", "memberEndForces", "M1", true},    {"results", "memberEndForces", "S2", true},
      {"model", "members", "EA", true},              {"model", "members", "EI", true},
      {"model", "memberLoads", "w", true},           {"model", "nodalLoads", "value", true},
      {"results", "displacements", "v", false},      {"model", "members", "length", false},
  };
  for (const Case& k : cases) {
    const double a = tf[k.part][k.list][0][k.key];
    const double b = kn[k.part][k.list][0][k.key];
    // For instance Rv is 3 tf and becomes 29.41995 kN, while the length of member 1 stays 2.
    EXPECT_DOUBLE_EQ(b, k.scaled ? f * a : a) << k.list << " " << k.key;
  }
  // Outside the table because the value lies one level deeper; member 2 is used, whose minimum of
  // about -1 becomes -9.80665.
  EXPECT_DOUBLE_EQ(kn["results"]["memberExtremes"][1]["M"]["min"].get<double>(),
                   f * tf["results"]["memberExtremes"][1]["M"]["min"].get<double>());
  EXPECT_EQ(kn["results"]["memberExtremes"][1]["M"]["xMin"], tf["results"]["memberExtremes"][1]["M"]["xMin"]);
}

TEST(ResultsJson, KeepsTitlesAsText) {
  // The title ends in a single backslash, which unescaped would swallow the closing quote of the
  // JSON string.
  const std::string markup = "<script>alert(\"x\")</script> & \\";
  const std::string japanese = "\xe9\x96\x80\xe5\x9e\x8b";  // 門型
  const Json d = Cantilever().Document(markup, japanese);
  EXPECT_EQ(d["model"]["titles"], Json::array({markup, japanese}));
}

}  // namespace
}  // namespace planeframe
