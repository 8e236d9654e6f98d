/*
 * Tests the JSON model reader and writer as a pair, in four ways. A sample text is read and its
 * fields are compared with what the text says. Small edits of the same text, one per table row,
 * must each give one exact error message, and fixture files on disk are checked likewise. Models
 * written and read again must match to the last bit, and one small model pins down the writer's
 * layout character by character. The sample stays constant: helpers work on copies and each read
 * fills a fresh model, so cases do not affect one another.
 */
#include "model_file/model_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model_file_support.h"

namespace planeframe {
namespace {

namespace fs = std::filesystem;
using testing::ExpectSameModel;
using testing::ReadText;

// A small model that says a little of everything; each case of the refusal
// table below changes one piece of its text.
const std::string Valid = R"({
  "format": "planeframe-model",
  "version": 1,
  "units": {"force": "kN", "length": "m"},
  "materials": [{"name": "steel", "E": 2.05e8, "alpha": 1.2e-5, "unitWeight": 77}],
  "sections": [{"name": "H-300", "A": 4.678e-3, "I": 7.21e-5, "depth": 0.3},
               {"name": "flat", "A": 1e-3, "I": 1e-6}],
  "nodes": [
    {"x": 0, "y": 0, "support": {"u": "fixed", "v": "fixed", "r": "fixed"}},
    {"x": 0, "y": 4},
    {"x": 6, "y": 4, "support": {"angle": 30, "v": "fixed"}},
    {"x": 6, "y": 0, "support": {"u": {"spring": 5000}, "v": "fixed"}}
  ],
  "members": [
    {"i": 1, "j": 2, "section": "H-300", "material": "steel"},
    {"i": 2, "j": 3, "section": "H-300", "material": "steel", "releases": {"j": "hinge"}},
    {"i": 4, "j": 3, "section": "flat", "material": "steel"}
  ],
  "loadCases": [
    {"name": "D", "kind": "dead", "selfWeight": 1.0,
     "nodalLoads": [{"node": 2, "fx": 10}],
     "memberLoads": [
       {"member": 2, "type": "point", "at": 2.0, "direction": "globalY", "value": -10},
       {"member": 2, "type": "moment", "at": 3.0, "value": 5},
       {"member": 1, "type": "distributed", "direction": "localY", "from": 1, "to": 3, "wStart": -2, "wEnd": -4},
       {"member": 2, "type": "distributed", "direction": "globalY", "projected": true, "w": -1}
     ],
     "temperatureLoads": [{"member": 2, "uniform": 20, "gradient": 10}],
     "settlements": [{"node": 4, "v": -0.01}]},
    {"name": "L", "kind": "live"}
  ],
  "combinations": [{"name": "1.2D+1.6L", "factors": {"D": 1.2, "L": 1.6}}, {"name": "D", "factors": {"D": 1}}],
  "envelopes": [{"name": "ULS", "combinations": ["1.2D+1.6L", "D"]}]
})";

// Valid with its first `from` replaced by `to`.
std::string Changed(const std::string& from, const std::string& to) {
  std::string text = Valid;
  // Only the first match counts, so the expected message depends on what comes earlier in the
  // sample. For example, "material": "steel"} with its closing brace occurs first in the first
  // member, which is why the timber row expects members[0].
  const std::size_t at = text.find(from);
  // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
  // value. If the sample is edited so that a fragment no longer occurs, this reports the fragment
  // and the unchanged sample is returned.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Valid with load cases c0 ... c(n-1) and a combination of them all, the
// last factor given for c3 again: a key given twice in a large object.
std::string ManyFactors(int n) {
  std::string cases, factors;
  // With n = 5 the factors are c0 to c4, then c3 again with the value 2. n has to be above 3: with
  // fewer cases c3 would appear once and name no load case, which is a different refusal.
  for (int k = 0; k < n; ++k) {
    cases += ", {\"name\": \"c" + std::to_string(k) + "\"}";
    factors += "\"c" + std::to_string(k) + "\": 1, ";
  }
  // Case L stays in the list because the first combination still refers to it. The generated cases
  // begin with a comma so that they can follow it directly.
  std::string text = Changed("{\"name\": \"L\", \"kind\": \"live\"}", "{\"name\": \"L\"}" + cases);
  const std::string combination = "{\"name\": \"D\", \"factors\": {\"D\": 1}}";
  // The search has to succeed, as replace throws std::out_of_range when given npos. The replaced
  // entry is the second combination, so its faults are reported under combinations[1].
  text.replace(text.find(combination), combination.size(),
               "{\"name\": \"D\", \"factors\": {" + factors + "\"c3\": 2}}");
  return text;
}

// Gives the whole message of a refused text, or "(read)" when the text is accepted. One row of the
// table uses that marker to state that leaving out "projected" is allowed.
std::string Refusal(const std::string& text) {
  FrameModel model;
  ModelFileError error;
  if (ReadModelFile(text, model, error)) return "(read)";
  return error.Message();
}

TEST(ReadModelFile, ReadsTheSmallModel) {
  FrameModel model;
  ModelFileError error;
  // Fatal, since the checks below index into vectors that a failed read need not have filled.
  ASSERT_TRUE(ReadModelFile(Valid, model, error)) << error.Message();
  EXPECT_EQ(model.units.force, FrameForceUnit::Kilonewton);
  ASSERT_EQ(model.nodes.size(), 4u);
  // Doubles are compared exactly here and below, not within a tolerance: the reader has to give
  // the very double that the literal in the text denotes.
  EXPECT_EQ(model.nodes[2].supportAngle, 30.0);
  // The third node's support gives an angle and v but no u, and a direction left out is free.
  // Supports are indexed 0 for u, 1 for v and 2 for r.
  EXPECT_EQ(model.nodes[2].support[0].restraint, Restraint::Free);
  EXPECT_EQ(model.nodes[2].support[1].restraint, Restraint::Fixed);
  EXPECT_EQ(model.nodes[3].support[0].restraint, Restraint::Spring);
  EXPECT_EQ(model.nodes[3].support[0].stiffness, 5000.0);
  // Index 0 is the i end and 1 the j end. The text releases only j, so the i end has to come out
  // rigid.
  EXPECT_EQ(model.members[1].releases[0], EndRelease::Rigid);
  EXPECT_EQ(model.members[1].releases[1], EndRelease::Hinge);
  // References by name become zero-based indices: "flat" is the second section, hence 1. Node and
  // member numbers in the text count from 1 instead.
  EXPECT_EQ(model.members[2].section, 1);
  const LoadCase& d = model.loadCases[0];
  EXPECT_EQ(d.kind, LoadCaseKind::Dead);
  EXPECT_EQ(d.selfWeightFactor, 1.0);
  EXPECT_EQ(d.memberLoads[0].kind, MemberLoadKind::PointForce);
  // A point load has no fields of its own for place and size: "at" is stored in from and "value"
  // in start.
  EXPECT_EQ(d.memberLoads[0].from, 2.0);
  EXPECT_EQ(d.memberLoads[0].start, -10.0);
  EXPECT_EQ(d.memberLoads[2].direction, LoadDirection::LocalY);
  EXPECT_EQ(d.memberLoads[2].end, -4.0);
  // A uniform load without from and to covers the whole member.
  EXPECT_EQ(d.memberLoads[3].from, 0.0);
  // Member 2 runs from (0, 4) to (6, 4), so its length is the root of 36 + 0, exactly 6. The
  // reader has to work this out from the nodes, as the load gives no end.
  EXPECT_EQ(d.memberLoads[3].to, std::sqrt(36.0 + 0.0));
  // A single "w" stands for a constant load and fills both end values, here with -1.
  EXPECT_EQ(d.memberLoads[3].start, d.memberLoads[3].end);
  EXPECT_TRUE(d.memberLoads[3].projected);
  ASSERT_EQ(d.settlements.size(), 1u);
  // A settlement is stored per direction, not per node: the entry for node 4 gives v alone and
  // becomes one record with freedom 1.
  EXPECT_EQ(d.settlements[0].freedom, 1);
  EXPECT_EQ(model.loadCases[1].kind, LoadCaseKind::Live);
  ASSERT_EQ(model.combinations[0].terms.size(), 2u);
  EXPECT_EQ(model.combinations[0].terms[1].loadCase, 1);
  EXPECT_EQ(model.combinations[0].terms[1].factor, 1.6);
  // Envelopes refer to combinations by name in the text and by position in the model: "1.2D+1.6L"
  // is 0 and "D" is 1.
  EXPECT_EQ(model.envelopes[0].combinations, (std::vector<int>{0, 1}));
}

TEST(ReadModelFile, RefusesTheFirstFaultNamingItsPlace) {
  struct Case {
    std::string text;
    // Compared in full, so rewording a message in the reader, or changing the order of its checks,
    // can require changes here.
    std::string message;
  } cases[] = {
      // The text itself.
      {"", "not JSON: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
           "'{', or a literal"},
      {Changed("\"version\": 1,", "\"version\": 1"),
       "not JSON: line 4, column 9: syntax error while parsing object - unexpected string literal; expected '}'"},
      {Changed("\"x\": 6, \"y\": 4", "\"x\": 6, \"y\": 1e999"), "nodes[2].y: not a finite number"},
      {Changed("[\"1.2D+1.6L\", \"D\"]", "[\"1.2D+1.6L\", -1e400]"),
       "envelopes[0].combinations[1]: not a finite number"},
      {Changed("\"name\": \"H-300\", \"A\"", "\"name\": \"H-300\", \"A\": 1, \"A\""), "sections[0].A: duplicated key"},
      {Changed("\"D\": 1.2, \"L\": 1.6", "\"D\": 1.2, \"D\": 1.6"), "combinations[0].factors.D: duplicated key"},
      {ManyFactors(5), "combinations[1].factors.c3: duplicated key"},
      {ManyFactors(40), "combinations[1].factors.c3: duplicated key"},
      {"1e999", "not a finite number"},
      // What the file is.
      {"[]", "expected an object"},
      {"{\"program\": \"planeframe-report\"}", "missing key \"format\" (not a planeframe model file)"},
      {Changed("\"planeframe-model\"", "\"planeframe-results\""), "format: expected \"planeframe-model\""},
      {Changed("\"version\": 1", "\"version\": 2"), "version: expected 1"},
      {Changed("\"units\"", "\"unit\""), "unknown key \"unit\""},
      {Changed("\"units\": {\"force\": \"kN\", \"length\": \"m\"},", ""), "missing key \"units\""},
      {Changed("\"kN\"", "\"kgf\""), "units.force: expected \"tf\", \"kN\" or \"N\""},
      // Wrong types and values.
      {Changed("\"E\": 2.05e8", "\"E\": \"2.05e8\""), "materials[0].E: expected a number"},
      {Changed("\"E\": 2.05e8", "\"E\": 0"), "materials[0].E: expected a number above 0"},
      {Changed("\"I\": 1e-6", "\"I\": -1e-6"), "sections[1].I: expected a number above 0"},
      {Changed("\"x\": 0, \"y\": 4", "\"x\": null, \"y\": 4"), "nodes[1].x: expected a number"},
      {Changed("{\"u\": {\"spring\": 5000}", "{\"u\": {\"spring\": 0}"),
       "nodes[3].support.u.spring: expected a number above 0"},
      {Changed("{\"u\": {\"spring\": 5000}", "{\"u\": \"pinned\""),
       "nodes[3].support.u: expected \"free\", \"fixed\" or {\"spring\": stiffness}"},
      {Changed("\"angle\": 30", "\"angel\": 30"), "nodes[2].support: unknown key \"angel\""},
      {Changed("\"section\": \"flat\"", "\"sectoin\": \"flat\""), "members[2]: unknown key \"sectoin\""},
      {Changed("\"releases\": {\"j\": \"hinge\"}", "\"releases\": {\"j\": \"pin\"}"),
       "members[1].releases.j: expected \"hinge\" or \"rigid\""},
      // Names and references.
      {Changed("{\"name\": \"flat\"", "{\"name\": \"H-300\""), "sections[1].name: \"H-300\" is also the name of sections[0]"},
      {Changed("{\"name\": \"flat\"", "{\"name\": \"\""), "sections[1].name: expected a name, not an empty string"},
      {Changed("\"section\": \"flat\"", "\"section\": \"H-400\""), "members[2].section: no section named \"H-400\""},
      {Changed("\"material\": \"steel\"}", "\"material\": \"timber\"}"), "members[0].material: no material named \"timber\""},
      {Changed("{\"i\": 4, \"j\": 3", "{\"i\": 7, \"j\": 3"), "members[2].i: node 7 does not exist (the model has 4 nodes)"},
      {Changed("{\"i\": 4, \"j\": 3", "{\"i\": 0, \"j\": 3"), "members[2].i: node 0 does not exist (the model has 4 nodes)"},
      {Changed("{\"i\": 4, \"j\": 3", "{\"i\": 2.5, \"j\": 3"), "members[2].i: expected a node number (an integer)"},
      {Changed("{\"i\": 4, \"j\": 3", "{\"i\": 3, \"j\": 3"), "members[2].j: the member joins node 3 to itself"},
      {Changed("{\"x\": 6, \"y\": 0,", "{\"x\": 6, \"y\": 4,"), "members[2]: zero length: nodes 4 and 3 lie at the same point"},
      {Changed("{\"node\": 2, \"fx\": 10}", "{\"node\": 5, \"fx\": 10}"),
       "loadCases[0].nodalLoads[0].node: node 5 does not exist (the model has 4 nodes)"},
      {Changed("{\"member\": 2, \"type\": \"moment\"", "{\"member\": 4, \"type\": \"moment\""),
       "loadCases[0].memberLoads[1].member: member 4 does not exist (the model has 3 members)"},
      {Changed("\"factors\": {\"D\": 1.2, \"L\": 1.6}", "\"factors\": {\"D\": 1.2, \"W\": 1.6}"),
       "combinations[0].factors.W: no load case named \"W\""},
      {Changed("\"factors\": {\"D\": 1.2, \"L\": 1.6}", "\"factors\": {}"),
       "combinations[0].factors: expected at least one load case and its factor"},
      {Changed("[\"1.2D+1.6L\", \"D\"]", "[\"1.2D+1.6L\", \"D+W\"]"),
       "envelopes[0].combinations[1]: no combination named \"D+W\""},
      {Changed("{\"name\": \"L\", \"kind\": \"live\"}", "{\"name\": \"D\", \"kind\": \"live\"}"),
       "loadCases[1].name: \"D\" is also the name of loadCases[0]"},
      {Changed("{\"name\": \"L\", \"kind\": \"live\"}", "{\"name\": \"L\", \"kind\": \"imposed\"}"),
       "loadCases[1].kind: expected \"dead\", \"live\", \"snow\", \"wind\", \"seismic\" or \"other\""},
      // Member loads.
      {Changed("\"at\": 3.0", "\"at\": 7.5"), "loadCases[0].memberLoads[1].at: 7.5 is outside member 2 (length 6.0)"},
      {Changed("\"at\": 3.0", "\"at\": -0.5"), "loadCases[0].memberLoads[1].at: -0.5 is outside member 2 (length 6.0)"},
      {Changed("\"from\": 1, \"to\": 3", "\"from\": 3, \"to\": 1"),
       "loadCases[0].memberLoads[2].to: the load ends at 1.0, not beyond its start 3.0"},
      {Changed("\"type\": \"point\"", "\"type\": \"force\""),
       "loadCases[0].memberLoads[0].type: expected \"point\", \"moment\" or \"distributed\""},
      {Changed("\"type\": \"point\", \"at\": 2.0,", "\"type\": \"point\","),
       "loadCases[0].memberLoads[0]: missing key \"at\""},
      {Changed("\"type\": \"moment\", \"at\": 3.0,", "\"type\": \"moment\", \"direction\": \"globalY\", \"at\": 3.0,"),
       "loadCases[0].memberLoads[1]: unknown key \"direction\""},
      {Changed("\"direction\": \"localY\"", "\"direction\": \"down\""),
       "loadCases[0].memberLoads[2].direction: expected \"globalX\", \"globalY\", \"localX\" or \"localY\""},
      {Changed("\"wStart\": -2, \"wEnd\": -4", "\"wStart\": -2"), "loadCases[0].memberLoads[2]: missing key \"wEnd\""},
      {Changed("\"wStart\": -2, \"wEnd\": -4", "\"w\": -2, \"wEnd\": -4"),
       "loadCases[0].memberLoads[2]: give either \"w\" or \"wStart\" and \"wEnd\", not both"},
      {Changed("\"projected\": true, \"w\": -1", "\"w\": -1"), "(read)"},
      {Changed("\"globalY\", \"projected\": true", "\"localY\", \"projected\": true"),
       "loadCases[0].memberLoads[3].projected: only a load in a global direction is projected"},
      {Changed("\"projected\": true", "\"projected\": 1"), "loadCases[0].memberLoads[3].projected: expected true or false"},
      // Temperature, self-weight, settlements.
      {Changed("\"alpha\": 1.2e-5, ", ""),
       "loadCases[0].temperatureLoads[0].uniform: material \"steel\" of member 2 has no alpha"},
      {Changed("{\"member\": 2, \"uniform\": 20", "{\"member\": 3, \"uniform\": 20"),
       "loadCases[0].temperatureLoads[0].gradient: section \"flat\" of member 3 has no depth"},
      {Changed(", \"unitWeight\": 77", ""), "loadCases[0].selfWeight: material \"steel\" of member 1 has no unitWeight"},
      {Changed("{\"node\": 4, \"v\": -0.01}", "{\"node\": 4, \"u\": -0.01}"),
       "loadCases[0].settlements[0].u: u is not fixed at node 4"},
      {Changed("{\"node\": 4, \"v\": -0.01}", "{\"node\": 4, \"v\": -0.01}, {\"node\": 4, \"v\": 0.02}"),
       "loadCases[0].settlements[1].v: v of node 4 settles in loadCases[0].settlements[0] too"},
      {Changed("{\"node\": 4, \"v\": -0.01}", "{\"node\": 4}"), "loadCases[0].settlements[0]: missing key \"u\", \"v\" or \"r\""},
      {Changed("\"loadCases\": [", "\"loadCases\": [], \"x\": ["), "unknown key \"x\""},
      {Changed("\"envelopes\": [{\"name\": \"ULS\", \"combinations\": [\"1.2D+1.6L\", \"D\"]}]",
               "\"legacy\": {\"nodalLoadTitle\": \"4142\", \"memberLoadTitle\": \"\"}"),
       "legacy.nodalLoadTitle: expected 60 hexadecimal digits (30 bytes)"},
  };
  // Non-fatal, so one wrong message does not hide the rows after it. The changed text is printed
  // because the rows have no names.
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.message) << c.text;
}

// Every example model, written and read again, is the same model to the
// last bit; and the text the writer gives is its own fixed point.
TEST(WriteModelFile, EveryExampleReadsBackBitForBit) {
  const std::vector<fs::path> files = testing::ExampleModelFiles();
  // Without a lower bound, a wrong or empty folder would let the loop run zero times and the test
  // pass.
  ASSERT_GE(files.size(), 9u);
  for (const fs::path& file : files) {
    // Adds the file name to every failure inside this pass of the loop, including those reported
    // from within ExpectSameModel.
    SCOPED_TRACE(file.string());
    FrameModel model;
    ModelFileError error;
    ASSERT_TRUE(ReadModelFile(ReadText(file), model, error)) << error.Message();
    const std::string written = WriteModelFile(model);
    FrameModel again;
    ASSERT_TRUE(ReadModelFile(written, again, error)) << error.Message() << "\n" << written;
    ExpectSameModel(model, again);
    // Compared with the first written text and not with the example file, whose spacing and
    // optional keys may differ from the writer's.
    EXPECT_EQ(WriteModelFile(again), written);
  }
}

// The values a writer most easily loses: the sign of zero, the last bit of
// a sum, the smallest and largest doubles, names that need escaping, the
// order of a combination's factors and of settlements, legacy bytes.
TEST(WriteModelFile, KeepsEveryBit) {
  FrameModel model;
  ModelFileError error;
  ASSERT_TRUE(ReadModelFile(Valid, model, error)) << error.Message();
  model.title = "門型 \"frame\" \\ / ラーメン";
  // Negative zero equals zero under ==, so losing the sign would escape an ordinary comparison.
  // The text is therefore searched for "-0.0" at the end as well.
  model.nodes[1].x = -0.0;
  // The next double above 4 is larger by 2 to the power -50, about 8.9e-16. Writing it with 15
  // significant digits would give 4 again.
  model.nodes[1].y = std::nextafter(4.0, 5.0);
  // This also makes member 2 one last-place unit longer than 6, while its uniform load still ends
  // at the 6.0 set when the sample was read. The load no longer covers the whole member, so its
  // end cannot be left out as a default.
  model.nodes[2].x = 6.000000000000001;
  // Both extremes, here and in the next line, are above 0, as the reader demands of areas and
  // moduli, so they test the number format and not the range check.
  model.sections[0].area = std::numeric_limits<double>::denorm_min();
  model.materials[0].modulus = std::numeric_limits<double>::max();
  // The third member refers to this section by index, so the new name is written in two places,
  // and the escaped forms have to resolve to the same section on reading.
  model.sections[1].name = "H-300\t\"x\"";
  LoadCase& d = model.loadCases[0];
  // Zero load components are normally omitted, as the layout test below shows. A test for == 0
  // would drop this one too and bring it back as +0.0.
  d.nodalLoads[0].fy = -0.0;
  d.memberLoads[3].start = 0.0;
  d.memberLoads[3].end = -0.0;  // two zeros, unequal bits: written as wStart and wEnd
  // The fields are node, freedom and value. Each direction used is fixed in the sample, since the
  // reader refuses settlements elsewhere. Node 1 lists its directions as u, r, v, so sorting them
  // would show up, and its two zeros have to be written, not skipped.
  d.settlements = {{4, 1, -0.01}, {1, 0, 0.0}, {1, 2, 1e-3}, {1, 1, -0.0}};
  // L comes before D, the reverse of the load case order, so a reader or writer that sorts the
  // factors fails.
  model.combinations[0].terms = {{1, 1.6}, {0, 1.2}};
  model.legacy.present = true;
  // The length 7 is needed because the literal contains a NUL, at which the plain constructor
  // would stop. With 23 spaces the title has the 30 bytes that the reader expects as 60
  // hexadecimal digits.
  model.legacy.nodalLoadTitle = std::string("NODAL\0\xff", 7) + std::string(23, ' ');
  model.legacy.memberLoadTitle = std::string(30, '\0');
  const std::string written = WriteModelFile(model);
  FrameModel again;
  ASSERT_TRUE(ReadModelFile(written, again, error)) << error.Message() << "\n" << written;
  ExpectSameModel(model, again);
  EXPECT_NE(written.find("\"x\": -0.0"), std::string::npos) << written;
  EXPECT_NE(written.find("\"wStart\": 0.0, \"wEnd\": -0.0"), std::string::npos) << written;
}

TEST(WriteModelFile, LaysOutOneLinePerItemAndOmitsDefaults) {
  FrameModel model;
  model.units = {FrameForceUnit::Newton, FrameLengthUnit::Millimetre};
  // The two trailing zeros are optional properties that were not given, so the expected text shows
  // only the name and E. The same holds for the zero depth of the section.
  model.materials.push_back({"E1", 205000.0, 0.0, 0.0});
  model.sections.push_back({"S1", 100.0, 1000.0, 0.0});
  FrameNode fixed;
  // The rotation keeps its default, free, so "r" must be missing from the written support. The
  // second node has no restraint at all and gets no "support" key.
  fixed.support[0].restraint = fixed.support[1].restraint = Restraint::Fixed;
  model.nodes = {fixed, FrameNode{1000.0, 0.0, 0.0, {}}};
  // Nodes are numbered from 1, but section and material are zero-based indices, so 0 and 0 become
  // "S1" and "E1". Two rigid ends are the default and leave no "releases" key.
  model.members.push_back({1, 2, 0, 0, {EndRelease::Rigid, EndRelease::Rigid}});
  LoadCase loads;
  // The kind is not set here, yet the expected text contains "other": this is a default that is
  // written out.
  loads.name = "P";
  loads.nodalLoads.push_back({2, 0.0, -5.0, 0.0});
  MemberLoad w;
  w.member = 1;
  // Equal to the member's length, with from left at 0, so neither key is written. Equal end values
  // likewise shrink to a single "w".
  w.to = 1000.0;
  w.start = w.end = -0.5;
  loads.memberLoads.push_back(w);
  model.loadCases.push_back(loads);
  // Compared as one string, so indentation, key order, the ".0" on whole numbers and the final
  // newline are all fixed. The empty lists of combinations and envelopes produce no key.
  EXPECT_EQ(WriteModelFile(model), R"({
  "format": "planeframe-model",
  "version": 1,
  "units": {"force": "N", "length": "mm"},
  "materials": [
    {"name": "E1", "E": 205000.0}
  ],
  "sections": [
    {"name": "S1", "A": 100.0, "I": 1000.0}
  ],
  "nodes": [
    {"x": 0.0, "y": 0.0, "support": {"u": "fixed", "v": "fixed"}},
    {"x": 1000.0, "y": 0.0}
  ],
  "members": [
    {"i": 1, "j": 2, "section": "S1", "material": "E1"}
  ],
  "loadCases": [
    {
      "name": "P",
      "kind": "other",
      "nodalLoads": [
        {"node": 2, "fy": -5.0}
      ],
      "memberLoads": [
        {"member": 1, "type": "distributed", "direction": "globalY", "w": -0.5}
      ]
    }
  ]
}
)");
}

// The fixtures beside the schema: every valid one is read, every invalid one
// refused with the message its first line names.
TEST(ReadModelFile, FixturesAgreeWithTheSchemaTest) {
  const fs::path folder = fs::path(PLANEFRAME_TEST_DATA) / "model_file" / "fixtures";
  int valid = 0, invalid = 0;
  // Every entry counts as a model whatever its extension, so nothing else may be put into this
  // folder. The iteration order is unspecified, and each file is checked on its own.
  for (const auto& entry : fs::directory_iterator(folder / "valid")) {
    SCOPED_TRACE(entry.path().string());
    FrameModel model;
    ModelFileError error;
    EXPECT_TRUE(ReadModelFile(ReadText(entry.path()), model, error)) << error.Message();
    ++valid;
  }
  for (const auto& entry : fs::directory_iterator(folder / "invalid")) {
    // This folder holds pairs: the message files are skipped here and picked up through the model
    // they belong to.
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    fs::path expected = entry.path();
    // Turns a name such as a.json into a.message. The whole file is compared, less its trailing
    // newlines, which editors add and the reader's messages lack.
    expected.replace_extension(".message");
    std::string message = ReadText(expected);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    EXPECT_EQ(Refusal(ReadText(entry.path())), message);
    ++invalid;
  }
  // Guards against empty folders, with which both loops would pass without having checked a file.
  EXPECT_GT(valid, 0);
  EXPECT_GT(invalid, 0);
}

}  // namespace
}  // namespace planeframe
