/*
 * Checks the JSON text that FrameResultsJson makes from a frame model and its results: key order,
 * values, units, row layout, odd numbers and length. The tests up to the size bound pair a small
 * hand-built model with invented results, so the writer is tested apart from the solver; the last
 * two also write results that AnalyseFrame has solved. Tests of content parse the text through
 * Document and compare numbers without tolerance, while tests of layout and length look at the raw
 * text. Each test builds its own model and results, so they can run in any order.
 */
#include "report/frame_results_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame_analysis/analyse_frame.h"
#include "frame_generator.h"

namespace planeframe {
namespace {

using Json = nlohmann::ordered_json;
using Keys = std::vector<std::string>;

// The ordered JSON type keeps members as they stand in the text, so comparing this list with an
// expected one checks the order as well as the names. The default nlohmann type would sort them
// and hide a change of order.
Keys KeysOf(const Json& object) {
  Keys keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// A beam of two members on three nodes in kN and m, cases D and L, the
// combinations 1.2D+1.6L and D+L, and the envelope ULS over both.
FrameModel TwoSpanModel() {
  // This model is not solved here. MadeUpResult and MadeUpResults have the counts of three nodes,
  // two members, two cases and two combinations built in, so a change here must be made there too.
  FrameModel model;
  model.title = "two spans";
  model.units = {FrameForceUnit::Kilonewton, FrameLengthUnit::Metre};
  model.materials.push_back({"steel", 2.0e8, 0.0, 0.0});
  model.sections.push_back({"H", 0.01, 2.0e-4, 0.0});
  for (double x : {0.0, 4.0, 8.0}) model.nodes.push_back({x, 0.0, 0.0, {}});
  model.nodes[0].support[0].restraint = Restraint::Fixed;
  model.nodes[0].support[1].restraint = Restraint::Fixed;
  // The inclined spring support adds nothing to the document: the model summary expected below is
  // compared whole and has only the counts of nodes and members.
  model.nodes[1].supportAngle = 30.0;
  model.nodes[1].support[1] = {Restraint::Spring, 5000.0};
  model.nodes[2].support[1].restraint = Restraint::Fixed;
  // Node numbers count from 1, while the two zeros are indices from 0 into the single material and
  // section above.
  model.members.push_back({1, 2, 0, 0, {EndRelease::Rigid, EndRelease::Rigid}});
  model.members.push_back({2, 3, 0, 0, {EndRelease::Rigid, EndRelease::Hinge}});
  LoadCase dead;
  dead.name = "D";
  dead.kind = LoadCaseKind::Dead;
  dead.nodalLoads.push_back({2, 0.0, -10.0, 0.0});
  LoadCase live;
  live.name = "L";
  live.kind = LoadCaseKind::Live;
  live.nodalLoads.push_back({2, 0.0, -4.0, 0.0});
  model.loadCases = {dead, live};
  // Pairs of a case index from 0 and its factor: {0, 1.2}, {1, 1.6} must come out as the factors D
  // 1.2 and L 1.6.
  model.combinations.push_back({"1.2D+1.6L", {{0, 1.2}, {1, 1.6}}});
  model.combinations.push_back({"D+L", {{0, 1.0}, {1, 1.0}}});
  // Indices from 0 into the combinations, so the two above have to keep their order.
  model.envelopes.push_back({"ULS", {0, 1}});
  return model;
}

// Results with a value of its own in every place, so that a value written
// from the wrong place shows.
FrameResult MadeUpResult(const std::string& name, double base) {
  // Nodal values stay within 3 of the base and member values within 30, so bases 100 apart keep
  // the results from overlapping. With base 100, node 2 has u = 101.1 and Rv = -101.5, and member
  // 1 has b = 110 and a largest M of 117.
  FrameResult r;
  r.name = name;
  for (int n = 0; n < 3; ++n) {
    r.displacements.push_back({base + n + 0.1, base + n + 0.2, base + n + 0.3});
    r.reactions.push_back({base + n + 0.4, -(base + n + 0.5), base + n + 0.6});
  }
  for (int m = 0; m < 2; ++m) {
    const double b = base + 10.0 * (m + 1);
    r.memberEndForces.push_back({b + 1, b + 2, b + 3, b + 4, b + 5, b + 6});
    MemberExtremeValues e;
    e.M = {b + 7, 1.5, -(b + 8), 2.5};
    e.V = {b + 9, 0.0, -(b + 1), 4.0};
    e.N = {b + 2, 0.5, b + 3, 3.5};
    r.memberExtremes.push_back(e);
  }
  // Tiny but not zero, 1e-14 for base 100, so the residual also has to survive being written in
  // exponent form.
  r.equilibriumResidual = base * 1e-16;
  return r;
}

// Arguments run as the larger value, the index of the combination that gives it, then the same for
// the smaller value.
EnvelopeValue Value(double max, int maxCombination, double min, int minCombination) {
  EnvelopeValue v;
  v.max = max;
  v.maxCombination = maxCombination;
  v.min = min;
  v.minCombination = minCombination;
  return v;
}

FrameResults MadeUpResults() {
  FrameResults results;
  // The combinations are not sums of the cases: 1.2 x 100 + 1.6 x 200 is 440, yet the first has
  // base 300. A writer that worked the combinations out again instead of copying them would fail.
  results.cases = {MadeUpResult("D", 100.0), MadeUpResult("L", 200.0)};
  results.combinations = {MadeUpResult("1.2D+1.6L", 300.0), MadeUpResult("D+L", 400.0)};
  EnvelopeResult e;
  e.name = "ULS";
  for (int n = 0; n < 3; ++n) {
    std::array<EnvelopeValue, 3> d{}, r{};
    for (int k = 0; k < 3; ++k) {
      // The governing combination alternates with k and is the other way round for reactions. For
      // node 2 and k = 2 the displacement is at most 3.25 from combination 0 and at least -3.75
      // from combination 1; the reaction is at most 8.25 from 1 and at least -8.75 from 0.
      d[k] = Value(n + k + 0.25, k % 2, -(n + k + 0.75), 1 - k % 2);
      r[k] = Value(n + k + 5.25, 1 - k % 2, -(n + k + 5.75), k % 2);
    }
    e.displacements.push_back(d);
    e.reactions.push_back(r);
  }
  for (int m = 0; m < 2; ++m) {
    for (double x : {0.0, 2.0, 4.0}) {
      EnvelopeStation s;
      s.x = x;
      s.N = Value(x + 1.0, 0, x - 1.0, 1);
      s.V = Value(x + 2.0, 1, x - 2.0, 0);
      s.M = Value(x + 3.0, 0, x - 3.0, 1);
      e.memberStations.items.push_back(s);
    }
    // Closes the row of three stations just added, so that the stations of the next member start a
    // row of their own.
    e.memberStations.EndRow();
    // N, V, M: the largest M from combination 1 (D+L), the smallest from 0.
    e.memberExtremes.push_back({Value(7.0 + m, 0, -7.0, 1), Value(8.0, 1, -8.0, 0), Value(9.0 + m, 1, -9.0, 0)});
  }
  results.envelopes.push_back(e);
  return results;
}

Json Document(const FrameModel& model, const FrameResults& results,
              std::optional<ForceUnit> units = std::nullopt) {
  // Parsing throws on malformed text, so every test that comes through here also checks that the
  // output is valid JSON. Without a unit asked for, the model's own units are shown.
  return Json::parse(FrameResultsJson(model, results, "9.8.7", DisplayUnitsOf(model.units, units)));
}

TEST(FrameResultsJson, HasTheDocumentedKeysInOrder) {
  const FrameModel model = TwoSpanModel();
  const Json d = Document(model, MadeUpResults());
  EXPECT_EQ(KeysOf(d), (Keys{"program", "version", "units", "model", "cases", "combinations", "envelopes"}));
  EXPECT_EQ(d["program"], "planeframe-report");
  EXPECT_EQ(d["version"], "9.8.7");
  EXPECT_EQ(d["units"], Json::parse(R"({"length": "m", "force": "kN", "moment": "kN·m", "lineLoad": "kN/m",
                                       "displacement": "m", "rotation": "rad"})"));
  // What the results are of.
  EXPECT_EQ(d["model"], Json::parse(R"({"title": "two spans", "units": {"force": "kN", "length": "m"},
      "nodes": 3, "members": 2, "loadCases": ["D", "L"],
      "combinations": [{"name": "1.2D+1.6L", "factors": {"D": 1.2, "L": 1.6}},
                       {"name": "D+L", "factors": {"D": 1.0, "L": 1.0}}],
      "envelopes": [{"name": "ULS", "combinations": ["1.2D+1.6L", "D+L"]}]})"));
  // Cases and combinations share one layout, so the same checks run on both; the trace names the
  // list that failed.
  for (const char* list : {"cases", "combinations"}) {
    SCOPED_TRACE(list);
    ASSERT_EQ(d[list].size(), 2u);
    const Json& r = d[list][0];
    EXPECT_EQ(KeysOf(r), (Keys{"name", "displacements", "reactions", "memberEndForces", "memberExtremes",
                               "equilibriumResidual"}));
    // The per-entry keys of the legacy results.json.
    EXPECT_EQ(KeysOf(r["displacements"][0]), (Keys{"node", "u", "v", "r"}));
    EXPECT_EQ(KeysOf(r["reactions"][0]), (Keys{"node", "Ru", "Rv", "M"}));
    EXPECT_EQ(KeysOf(r["memberEndForces"][0]), (Keys{"member", "N1", "N2", "S1", "S2", "M1", "M2"}));
    EXPECT_EQ(KeysOf(r["memberExtremes"][0]), (Keys{"member", "M", "V", "N"}));
    EXPECT_EQ(KeysOf(r["memberExtremes"][0]["V"]), (Keys{"max", "xMax", "min", "xMin"}));
  }
  // An envelope has no residual or end forces, and its entries name the governing combination
  // beside each value.
  const Json& e = d["envelopes"][0];
  // Not the stations that the results hold along each member.
  EXPECT_EQ(KeysOf(e), (Keys{"name", "combinations", "displacements", "reactions", "memberExtremes"}));
  EXPECT_EQ(KeysOf(e["displacements"][0]), (Keys{"node", "u", "v", "r"}));
  EXPECT_EQ(KeysOf(e["displacements"][0]["u"]), (Keys{"max", "maxCombination", "min", "minCombination"}));
  EXPECT_EQ(KeysOf(e["reactions"][0]), (Keys{"node", "Ru", "Rv", "M"}));
  EXPECT_EQ(KeysOf(e["memberExtremes"][0]), (Keys{"member", "M", "V", "N"}));
  EXPECT_EQ(KeysOf(e["memberExtremes"][0]["M"]),
            (Keys{"max", "xMax", "maxCombination", "min", "xMin", "minCombination"}));
}

TEST(FrameResultsJson, HoldsTheValuesOfEveryCaseCombinationAndEnvelope) {
  const FrameModel model = TwoSpanModel();
  const FrameResults results = MadeUpResults();
  const Json d = Document(model, results);
  auto check = [](const Json& j, const FrameResult& r) {
    EXPECT_EQ(j["name"], r.name);
    // Exact equality asks that the written digits read back as the same double, so rounding to a
    // fixed number of places would fail here.
    EXPECT_EQ(j["equilibriumResidual"].get<double>(), r.equilibriumResidual);
    for (std::size_t n = 0; n < 3; ++n) {
      SCOPED_TRACE("node " + std::to_string(n + 1));
      // The document numbers nodes and members from 1, while the result vectors are indexed from
      // 0.
      EXPECT_EQ(j["displacements"][n]["node"], n + 1);
      EXPECT_EQ(j["displacements"][n]["u"].get<double>(), r.displacements[n][0]);
      EXPECT_EQ(j["displacements"][n]["v"].get<double>(), r.displacements[n][1]);
      EXPECT_EQ(j["displacements"][n]["r"].get<double>(), r.displacements[n][2]);
      EXPECT_EQ(j["reactions"][n]["Ru"].get<double>(), r.reactions[n][0]);
      EXPECT_EQ(j["reactions"][n]["Rv"].get<double>(), r.reactions[n][1]);
      EXPECT_EQ(j["reactions"][n]["M"].get<double>(), r.reactions[n][2]);
    }
    for (std::size_t m = 0; m < 2; ++m) {
      SCOPED_TRACE("member " + std::to_string(m + 1));
      const Json& f = j["memberEndForces"][m];
      const MemberEndRow& row = r.memberEndForces[m];
      EXPECT_EQ(f["member"], m + 1);
      EXPECT_EQ((std::vector<double>{f["N1"], f["N2"], f["S1"], f["S2"], f["M1"], f["M2"]}),
                (std::vector<double>{row.N1, row.N2, row.S1, row.S2, row.M1, row.M2}));
      const Json& x = j["memberExtremes"][m];
      const MemberExtremeValues& e = r.memberExtremes[m];
      for (const auto& [key, v] : {std::pair{"M", e.M}, std::pair{"V", e.V}, std::pair{"N", e.N}}) {
        EXPECT_EQ((std::vector<double>{x[key]["max"], x[key]["xMax"], x[key]["min"], x[key]["xMin"]}),
                  (std::vector<double>{v.max, v.xMax, v.min, v.xMin}))
            << key;
      }
    }
  };
  check(d["cases"][0], results.cases[0]);
  check(d["cases"][1], results.cases[1]);
  check(d["combinations"][0], results.combinations[0]);
  check(d["combinations"][1], results.combinations[1]);

  const Json& e = d["envelopes"][0];
  const EnvelopeResult& er = results.envelopes[0];
  // The results hold combinations as indices but the document gives their names; this table turns
  // one into the other and must follow the order of the model's combinations.
  const std::string names[2] = {"1.2D+1.6L", "D+L"};
  EXPECT_EQ(e["name"], "ULS");
  EXPECT_EQ(e["combinations"], Json::array({"1.2D+1.6L", "D+L"}));
  auto checkValue = [&](const Json& j, const EnvelopeValue& v) {
    EXPECT_EQ(j["max"].get<double>(), v.max);
    EXPECT_EQ(j["maxCombination"], names[v.maxCombination]);
    EXPECT_EQ(j["min"].get<double>(), v.min);
    EXPECT_EQ(j["minCombination"], names[v.minCombination]);
  };
  for (std::size_t n = 0; n < 3; ++n) {
    for (int k = 0; k < 3; ++k) {
      // Column k of the table is matched to its key. For node 2 and k = 2, "r" must be at most
      // 3.25 by 1.2D+1.6L and at least -3.75 by D+L.
      checkValue(e["displacements"][n][std::vector<std::string>{"u", "v", "r"}[k]], er.displacements[n][k]);
      checkValue(e["reactions"][n][std::vector<std::string>{"Ru", "Rv", "M"}[k]], er.reactions[n][k]);
    }
  }
  for (std::size_t m = 0; m < 2; ++m) {
    SCOPED_TRACE("member " + std::to_string(m + 1));
    const Json& x = e["memberExtremes"][m];
    // The envelope table runs N, V, M while the document's keys run M, V, N, so each index is
    // spelled out here. For member 2, M is at most 10 by D+L and at least -9 by 1.2D+1.6L.
    checkValue(x["N"], er.memberExtremes[m][0]);
    checkValue(x["V"], er.memberExtremes[m][1]);
    checkValue(x["M"], er.memberExtremes[m][2]);
    // Each place where the governing combination has its own extreme.
    EXPECT_EQ(x["M"]["xMax"].get<double>(), results.combinations[1].memberExtremes[m].M.xMax);
    EXPECT_EQ(x["M"]["xMin"].get<double>(), results.combinations[0].memberExtremes[m].M.xMin);
    // The smallest N is governed by combination 1, unlike the smallest M, so its place is looked
    // up in the other result.
    EXPECT_EQ(x["N"]["xMin"].get<double>(), results.combinations[1].memberExtremes[m].N.xMin);
  }
}

// --units converts forces and moments, never lengths, displacements or
// positions; the model stays as its file says it.
TEST(FrameResultsJson, ConvertsForcesToTheUnitAsked) {
  const FrameModel model = TwoSpanModel();
  const FrameResults results = MadeUpResults();
  const Json d = Document(model, results, ForceUnit::TonneForce);
  EXPECT_EQ(d["units"]["force"], "tf");
  EXPECT_EQ(d["units"]["moment"], "tf·m");
  EXPECT_EQ(d["units"]["lineLoad"], "tf/m");
  // The comparisons below are exact, so the writer has to multiply by this reciprocal; dividing by
  // the constant can differ in the last bit.
  const double f = 1.0 / KilonewtonsPerTonneForce;
  const Json& r = d["combinations"][1];
  EXPECT_EQ(r["reactions"][1]["Rv"].get<double>(), f * results.combinations[1].reactions[1][1]);
  EXPECT_EQ(r["memberEndForces"][0]["M2"].get<double>(), f * results.combinations[1].memberEndForces[0].M2);
  EXPECT_EQ(r["memberExtremes"][1]["M"]["max"].get<double>(), f * results.combinations[1].memberExtremes[1].M.max);
  EXPECT_EQ(r["memberExtremes"][1]["M"]["xMax"].get<double>(), results.combinations[1].memberExtremes[1].M.xMax);
  EXPECT_EQ(r["displacements"][2]["v"].get<double>(), results.combinations[1].displacements[2][1]);
  // Index 2 is the M column. The value is converted, but the place checked next is a length and
  // stays as it is.
  EXPECT_EQ(d["envelopes"][0]["memberExtremes"][1]["M"]["min"].get<double>(),
            f * results.envelopes[0].memberExtremes[1][2].min);
  EXPECT_EQ(d["envelopes"][0]["memberExtremes"][1]["M"]["xMin"].get<double>(),
            results.combinations[0].memberExtremes[1].M.xMin);
  EXPECT_EQ(d["envelopes"][0]["displacements"][1]["u"]["max"].get<double>(),
            results.envelopes[0].displacements[1][0].max);
  EXPECT_EQ(d["model"]["units"]["force"], "kN");
  // A model in N shown in kN.
  FrameModel newtons = model;
  // Only the unit changes; the same numbers are now read as newtons, so a reaction of 100.4
  // becomes 0.1004 kN.
  newtons.units.force = FrameForceUnit::Newton;
  EXPECT_EQ(Document(newtons, results, ForceUnit::Kilonewton)["cases"][0]["reactions"][0]["Ru"].get<double>(),
            1.0e-3 * results.cases[0].reactions[0][0]);
}

// One row of a table to a line, each as the legacy file's numbers.
TEST(FrameResultsJson, WritesARowToALine) {
  const FrameModel model = TwoSpanModel();
  const std::string text = FrameResultsJson(model, MadeUpResults(), "1", DisplayUnitsOf(model.units, std::nullopt));
  // Node 2 of case D, with u = 100 + 1 + 0.1. The line breaks and indent are part of the match,
  // and the comma is there because node 3 follows.
  EXPECT_NE(text.find("\n        {\"node\": 2, \"u\": 101.1, \"v\": 101.2, \"r\": 101.3},\n"), std::string::npos);
  EXPECT_NE(text.find("\n  \"model\": {\n    \"title\": \"two spans\",\n"), std::string::npos);
}

TEST(FrameResultsJson, WritesZerosWithoutSignAndNonFiniteValuesAsNull) {
  const FrameModel model = TwoSpanModel();
  FrameResults results = MadeUpResults();
  // JSON has no way to write infinity or NaN, so null keeps the document readable by a parser.
  results.cases[0].reactions[0] = {-0.0, std::numeric_limits<double>::infinity(), std::nan("")};
  const std::string text = FrameResultsJson(model, results, "1", DisplayUnitsOf(model.units, std::nullopt));
  EXPECT_NE(text.find(R"("Ru": 0.0,)"), std::string::npos);
  // Searches the whole text, so a genuine value such as -0.05 would fail it as well. The negative
  // value nearest zero in the made-up results is -0.75.
  EXPECT_EQ(text.find("-0.0"), std::string::npos);
  const Json d = Json::parse(text);
  EXPECT_TRUE(d["cases"][0]["reactions"][0]["Rv"].is_null());
  EXPECT_TRUE(d["cases"][0]["reactions"][0]["M"].is_null());
  EXPECT_EQ(text.back(), '\n');
}

// The document's memory is reserved once: a result too long for it would
// be copied as the text grows, doubling the memory of a large frame's.
TEST(FrameResultsJson, StaysWithinItsBoundAtItsLongest) {
  FrameModel model = TwoSpanModel();
  // A control character is escaped as six characters, so this title of 40 bytes takes 240 in the
  // text; a quotation mark takes two. A bound that counted plain bytes would fall short.
  model.title = std::string(40, '\x01');
  model.loadCases[0].name = std::string(30, '"');
  model.combinations[1].name = std::string(30, '\x02');
  FrameResults results = MadeUpResults();
  // Takes 24 characters, with a sign, 17 significant digits and a three-digit exponent, which is
  // as long as a double gets when written with no more digits than it needs.
  const double longest = -1.2345678901234567e-300;
  // The lists are reached through pointers because the braces would otherwise hold copies, and the
  // changes would be lost.
  for (std::vector<FrameResult>* list : {&results.cases, &results.combinations}) {
    for (FrameResult& r : *list) {
      for (auto& d : r.displacements) d = {longest, longest, longest};
      for (auto& d : r.reactions) d = {longest, longest, longest};
      for (MemberEndRow& e : r.memberEndForces) e = {longest, longest, longest, longest, longest, longest};
      for (MemberExtremeValues& e : r.memberExtremes) {
        for (ValueExtreme* x : {&e.N, &e.V, &e.M}) *x = {longest, longest, longest, longest};
      }
      r.equilibriumResidual = longest;
    }
  }
  for (EnvelopeResult& e : results.envelopes) {
    for (auto* table : {&e.displacements, &e.reactions, &e.memberExtremes}) {
      for (auto& row : *table) {
        // Index 1 is the combination with the long escaped name, so every envelope value writes
        // that name twice, 180 characters each time.
        for (EnvelopeValue& v : row) v = Value(longest, 1, longest, 1);
      }
    }
  }
  results.combinations[0].memberExtremes[1].M.xMin = longest;
  const std::string version(20, '\x03');
  const std::string text = FrameResultsJson(model, results, version, DisplayUnitsOf(model.units, std::nullopt));
  // These two checks make sure that the long numbers and escaped names really reached the text;
  // without them the bound could pass on a shorter document.
  EXPECT_NE(text.find("e-300"), std::string::npos);
  EXPECT_NE(text.find(R"(\u0002\u0002)"), std::string::npos);
  EXPECT_LE(text.size(), FrameResultsJsonSizeBound(model, results, version));
  // Not a bound so loose that it would reserve far more than a real frame's.
  const FrameModel frame = frames::RegularFrame(9, 10);
  const FrameResults solved = AnalyseFrame(frame);
  const std::string real = FrameResultsJson(frame, solved, "1", DisplayUnitsOf(frame.units, std::nullopt));
  EXPECT_LE(real.size(), FrameResultsJsonSizeBound(frame, solved, "1"));
  // Together with the line above, this holds the bound between one and two times the real length.
  // Loosening it to satisfy the extreme case can fail here.
  EXPECT_LE(FrameResultsJsonSizeBound(frame, solved, "1"), 2 * real.size());
}

// The document reads nothing along the members: results whose diagrams
// and stations were freed write it byte for byte.
TEST(FrameResultsJson, NeedsNoDiagrams) {
  const FrameModel model = frames::RegularFrame(2, 2);
  FrameResults results = AnalyseFrame(model);
  // Stops the test if the frame is a mechanism, since the comparison is meant for results that
  // were really solved.
  ASSERT_FALSE(results.mechanism.found);
  const ModelDisplayUnits units = DisplayUnitsOf(model.units, std::nullopt);
  // Has to be written before the release, which empties the diagrams and stations in these same
  // results.
  const std::string whole = FrameResultsJson(model, results, "1", units);
  ReleaseMemberDiagrams(results);
  for (const FrameResult& r : results.combinations) EXPECT_TRUE(r.memberDiagrams.empty());
  EXPECT_TRUE(results.envelopes[0].memberStations.empty());
  // The extremes must outlive the release, because the document takes its envelope values for
  // members from them.
  EXPECT_FALSE(results.envelopes[0].memberExtremes.empty());
  EXPECT_EQ(FrameResultsJson(model, results, "1", units), whole);
}

}  // namespace
}  // namespace planeframe
