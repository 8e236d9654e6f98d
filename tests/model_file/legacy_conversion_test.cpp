/*
 * Checks the conversion between input.dat and the frame model in both directions, and the
 * Shift_JIS coding that its titles need. Input bytes go through ReadModel into a store, from there
 * into a model file, and back into bytes through LegacyInputOf; reading those bytes again must
 * give the same model file. Other tests build models that input.dat cannot express and compare the
 * full list of reasons LegacyInputOf returns. The bytes of a result are used only after its
 * reasons have been checked to be empty.
 */
#include "model_file/legacy_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "frame_model/frame_geometry.h"
#include "input/read_model.h"
#include "model_file/model_file.h"
#include "model_file_support.h"
#include "textio/formatted_io.h"
#include "textio/shift_jis.h"
#include "textio/units.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::RunInChild;
using testing::SameBits;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

// Reads the bytes as "input.dat" with planeframe's own reading, in a child
// process (the units are process-wide), and returns the model file of the
// store it read.
std::string ModelFileOfInput(const std::string& inputDat) {
  ScratchDirectory dir;
  WriteWholeFile(dir / "input.dat", inputDat);
  const ChildRun run = RunInChild(
      [] {
        ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
        ReadModel(Model, Echo::Off);
        const std::string text = WriteModelFile(FrameModelFromLegacy(Model));
        std::fwrite(text.data(), 1, text.size(), stdout);
        // _exit does not flush the stdio buffers, so without this the parent could receive cut or
        // empty text.
        std::fflush(stdout);
        _exit(0);
      },
      dir.path);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns a string.
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  return run.standardOutput;
}

// A text that fails to read is reported as a test failure, and the model is still returned in
// whatever state the reading left it.
FrameModel ModelOf(const std::string& text) {
  FrameModel model;
  ModelFileError error;
  EXPECT_TRUE(ReadModelFile(text, model, error)) << error.Message() << "\n" << text;
  return model;
}

// An input.dat with what the legacy reading makes of numbers (no point:
// the last three digits are decimals, so 21E6 is 21000), loads given out of order, twice, as
// zero and as minus zero, a member load of zero, a Shift_JIS title cut in
// the middle of a character and a title line that gives no value.
const std::string TrickyInputDat =
    "         4\n"
    "     0.000     0.000     1 1 1\n"
    "      3500        0.     0 0 0\n"
    "     7.000      -0.0     1 0 0\n"
    "    1.05D1       1E3     1 1 0\n"
    "         3\n"
    "    1    2    10.000     1.000  2.1E+07\n"
    "    2    3      10.0       1.0     21E6\n"
    "    3    4     0.010    0.0001  2.1E+07\n"
    "'A\x96\xe5\x8c\x5e\x83\x89\x81\x5b\x83\x81\x83\x93\x82\xcc\x90\xdf\x93\x5f\x89\xd7\x8f\x64\x81\x45\x95\x94\x8d\xde\x89\xd7\x8f\x64'\n"
    "    3    2    -5.000\n"
    "    2    1     2.000\n"
    "    2    3    -0.0\n"
    "    3    2    -6.000\n"
    "    2    2     0.000\n"
    "    0    0     0.000\n"
    ",\n"
    "    3              0.\n"
    "    1        -1250\n"
    "    0\n";

TEST(LegacyConversion, InputDatToModelAndBackIsReadAsTheSameModel) {
  const std::string modelText = ModelFileOfInput(TrickyInputDat);
  const FrameModel model = ModelOf(modelText);
  ASSERT_EQ(model.nodes.size(), 4u);
  EXPECT_EQ(model.nodes[1].x, 3.5);
  // "1E3" has no point, so its digits mean 0.001 and the exponent brings that to 1.0.
  EXPECT_EQ(model.nodes[3].y, 1.0);
  EXPECT_EQ(model.nodes[3].support[2].restraint, Restraint::Free);
  // An ordinary comparison with 0.0 would also accept a plain zero; the sign has to survive the
  // reading and the model file.
  EXPECT_TRUE(std::signbit(model.nodes[2].y));
  // One section per (A, I) and one material per E, as first used.
  ASSERT_EQ(model.sections.size(), 2u);
  // Names count from 1 while indices count from 0, so the second section is "S2".
  EXPECT_EQ(model.sections[1].name, "S2");
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[1].modulus, 21000.0);
  // Member 3 brings the second (A, I) pair but has the same modulus as member 1, hence section 1
  // with material 0.
  EXPECT_EQ(model.members[2].section, 1);
  EXPECT_EQ(model.members[2].material, 0);
  // The loads as planeframe holds them: the later value of node 3's fy, the
  // zero load dropped, the minus zero moment kept.
  const LoadCase& loads = model.loadCases.at(0);
  EXPECT_EQ(loads.name, "input.dat");
  ASSERT_EQ(loads.nodalLoads.size(), 2u);
  // Nodal loads are grouped by node number and not by record: node 2 comes first although the
  // records begin with node 3. Node numbers are one-based, unlike the section and material
  // indices.
  EXPECT_EQ(loads.nodalLoads[0].node, 2);
  EXPECT_EQ(loads.nodalLoads[0].fx, 2.0);
  EXPECT_TRUE(SameBits(loads.nodalLoads[0].fy, 0.0));
  EXPECT_TRUE(SameBits(loads.nodalLoads[0].moment, -0.0));
  EXPECT_EQ(loads.nodalLoads[1].fy, -6.0);
  // Member loads in the order of their records, over each whole member.
  ASSERT_EQ(loads.memberLoads.size(), 2u);
  // A member load of zero keeps its entry, where a nodal load of plain zero leaves no trace.
  EXPECT_EQ(loads.memberLoads[0].member, 3);
  EXPECT_EQ(loads.memberLoads[0].start, 0.0);
  // "-1250" has no point, so it is -1.250.
  EXPECT_EQ(loads.memberLoads[1].start, -1.25);
  // Member 1 runs from x = 0 to x = 3.5, so a load over the whole member ends at 3.5.
  EXPECT_EQ(loads.memberLoads[1].to, 3.5);
  // A title holds 30 bytes. "A" and fourteen two-byte characters fill 29, and the thirtieth is the
  // first half of the next character, which the decoded title leaves out.
  EXPECT_EQ(model.title, "A門型ラーメンの節点荷重・部材");
  ASSERT_TRUE(model.legacy.present);
  // A lone comma is a null value in list-directed input, so the title keeps the zero bytes it had.
  EXPECT_EQ(model.legacy.memberLoadTitle, std::string(30, '\0'));

  const LegacyInput back = LegacyInputOf(model);
  // The message is evaluated only on failure, when there is a first reason to show.
  ASSERT_TRUE(back.reasons.empty()) << back.reasons.front();
  // The bytes come in one fixed layout with CR LF line ends, whatever the spacing of the input
  // was. Nodal records are sorted by node and direction, while member loads keep the order of
  // their records. The half character at the end of the title is still there, because the stored
  // bytes are written and not the decoded text, and the title without a value goes back to a
  // comma.
  EXPECT_EQ(back.bytes,
            "         4\r\n"
            "     0.000     0.000     1 1 1\r\n"
            "     3.500     0.000     0 0 0\r\n"
            "     7.000    -0.000     1 0 0\r\n"
            "    10.500     1.000     1 1 0\r\n"
            "         3\r\n"
            "    1    2    10.000     1.000   2.1E+07\r\n"
            "    2    3    10.000     1.000 21000.000\r\n"
            "    3    4     0.010    0.0001   2.1E+07\r\n"
            "'A\x96\xe5\x8c\x5e\x83\x89\x81\x5b\x83\x81\x83\x93\x82\xcc\x90\xdf\x93\x5f\x89\xd7\x8f\x64\x81\x45\x95\x94\x8d\xde\x89'\r\n"
            "    2    1     2.000\r\n"
            "    2    3    -0.000\r\n"
            "    3    2    -6.000\r\n"
            "    0    0     0.000\r\n"
            ",\r\n"
            "    3          0.000\r\n"
            "    1         -1.250\r\n"
            "    0\r\n");
  // planeframe reads those bytes as the very same model.
  EXPECT_EQ(ModelFileOfInput(back.bytes), modelText);
}

// Every number is written in a text of its field that planeframe's own
// field conversion reads back to the same double; a value that no such
// text says is named instead.
TEST(LegacyConversion, EveryNumberReadsBackToTheSameDouble) {
  // Both zeros, the smallest subnormal and a value near the top of the range are included, beside
  // numbers that need most of the field's columns.
  const double values[] = {0.0,    -0.0,       1.0,       -1.0,      0.1,        123456.789, -1234567.8,
                           2.1e7,  1e-7,       0.0001,    6.02e23,   1e308,      5e-324,     -2.5e-310,
                           1e100,  0.3333333,  12345678.9};
  FrameModel model;
  model.materials.push_back({"E1", 1.0, 0.0, 0.0});
  model.sections.push_back({"S1", 1.0, 1.0, 0.0});
  LoadCase loads;
  loads.name = "input.dat";
  for (double value : values) {
    FrameNode node;
    node.x = value;
    // Each node lies one higher than the last, so a member has a length even where two x values
    // are equal, as with 0.0 and -0.0.
    node.y = static_cast<double>(model.nodes.size());
    model.nodes.push_back(node);
    if (model.nodes.size() > 1) {
      // The new node's one-based number; member n - 1 joins it to the node before.
      const int n = static_cast<int>(model.nodes.size());
      model.members.push_back({n - 1, n, 0, 0, {}});
      MemberLoad load;
      load.member = n - 1;
      // The load has to end at the member's full length, or it would be named as a partial load.
      // The 1.0 is the square of the step in y: between x = -0.0 and x = 1.0 the length is sqrt(1
      // + 1).
      load.to = std::sqrt((values[n - 1] - values[n - 2]) * (values[n - 1] - values[n - 2]) + 1.0);
      load.start = load.end = value;
      // The square overflows to infinity beside 1e308, so the two members that meet there carry no
      // load.
      if (std::isfinite(load.to)) loads.memberLoads.push_back(load);
    }
    loads.nodalLoads.push_back({static_cast<int>(model.nodes.size()), value, 0.0, 0.0});
  }
  model.loadCases.push_back(loads);
  const LegacyInput input = LegacyInputOf(model);
  ASSERT_TRUE(input.reasons.empty()) << input.reasons.front();

  std::istringstream lines(input.bytes);
  std::string line;
  std::getline(lines, line);  // node count
  for (double value : values) {
    std::getline(lines, line);
    // getline removes the LF but leaves the CR, which is no part of the record.
    line.pop_back();  // CR
    // x starts away from 0.0, so a conversion that stored nothing could not pass for the first
    // value.
    double x = 1.0, y = 0.0;
    std::int32_t u, v, r;
    const InputItem items[] = {x, y, u, v, r};
    ASSERT_TRUE(ConvertRecord(NodeFormat, line, items)) << line;
    EXPECT_TRUE(SameBits(x, value)) << line << " for " << value;
  }
  // The first line that begins with a quote is the nodal load title; adding 2 skips the CR LF
  // found with it.
  const std::size_t loadsAt = input.bytes.find("\r\n'") + 2;
  std::istringstream loadLines(input.bytes.substr(loadsAt));
  std::getline(loadLines, line);  // title
  for (double value : values) {
    // Skipping this value keeps the lines in step with the values. Minus zero is not skipped,
    // since it does have a record.
    if (SameBits(value, 0.0)) continue;  // no record for a load of +0
    std::getline(loadLines, line);
    line.pop_back();
    std::int32_t node = 0, direction = 0;
    double read = 1.0;
    const InputItem items[] = {node, direction, read};
    ASSERT_TRUE(ConvertRecord(NodalLoadFormat, line, items)) << line;
    EXPECT_TRUE(SameBits(read, value)) << line << " for " << value;
  }

  FrameModel unsayable = model;
  // The sum is 0.30000000000000004, which takes 17 significant digits and so cannot fit into 10
  // columns.
  unsayable.nodes[1].x = 0.1 + 0.2;
  unsayable.loadCases[0].nodalLoads[1].fx = 1.0 / 3.0;
  // Both ends change together, because unequal ends would make the load trapezoidal and add
  // another reason.
  unsayable.loadCases[0].memberLoads[0].start = unsayable.loadCases[0].memberLoads[0].end = 1.0 / 3.0;
  unsayable.sections[0].inertia = 0.1 + 0.2;
  for (MemberLoad& load : unsayable.loadCases[0].memberLoads) {
    // Moving node 2 changed the lengths of the members that meet there. Without new end positions
    // their loads would no longer match the members and would be named as partial.
    load.to = MeasureFrameMember(unsayable, load.member).length;
  }
  // Member loads are named before nodal loads, the reverse of their order in input.dat. The
  // uniform load gives one reason although both of its ends were changed.
  EXPECT_EQ(LegacyInputOf(unsayable).reasons,
            (std::vector<std::string>{
                "nodes[1].x: 0.30000000000000004 has no text of 10 columns that reads back to it exactly",
                "sections[0].I: 0.30000000000000004 has no text of 10 columns that reads back to it exactly",
                "loadCases[0].memberLoads[0].w: 0.33333333333333331 has no text of 15 columns that reads back to "
                "it exactly",
                "loadCases[0].nodalLoads[1].fx: 0.33333333333333331 has no text of 10 columns that reads back to "
                "it exactly"}));
}

TEST(LegacyConversion, NamesEverythingInputDatCannotSay) {
  FrameModel model;
  ModelFileError error;
  ASSERT_TRUE(ReadModelFile(testing::ReadText(std::filesystem::path(PLANEFRAME_TEST_DATA) / "model_file" /
                                              "fixtures" / "valid" / "every-key.json"),
                            model, error))
      << error.Message();
  // The last character does not exist in Shift_JIS, so the title joins the list of reasons.
  model.title = "Every key 🏗";
  // The whole list is compared, so wording and order count. One load can give several reasons:
  // memberLoads[2] is named for its direction, its extent and its shape.
  EXPECT_EQ(LegacyInputOf(model).reasons,
            (std::vector<std::string>{
                "title: not two load titles of at most 30 bytes of Shift_JIS",
                "units.force: kN (input.dat is in tf)",
                "units.length: mm (input.dat is in m)",
                "nodes[2].support.angle: an inclined support",
                "nodes[3].support.u: a spring",
                "nodes[3].support.r: a spring",
                "members[1].releases.i: a hinge",
                "loadCases: 6 load cases (input.dat holds one)",
                "combinations: combinations (input.dat has none)",
                "envelopes: envelopes (input.dat has none)",
                "loadCases[0].selfWeight: self-weight",
                "loadCases[0].memberLoads[0]: a point load",
                "loadCases[0].memberLoads[1]: a point moment",
                "loadCases[0].memberLoads[2]: a load along globalX (input.dat loads along global y only)",
                "loadCases[0].memberLoads[2]: a partial load",
                "loadCases[0].memberLoads[2]: a trapezoidal load",
                "loadCases[0].memberLoads[3]: a load on the projected length",
                "loadCases[0].memberLoads[4]: a load along localX (input.dat loads along global y only)",
                "loadCases[0].temperatureLoads[0]: a temperature load",
                "loadCases[0].temperatureLoads[1]: a temperature load",
                "loadCases[0].settlements: settlements (input.dat has none)",
            }));

  // More than input.dat holds, and a second load on one member.
  FrameModel big;
  big.materials.push_back({"E1", 1.0, 0.0, 0.0});
  big.sections.push_back({"S1", 1.0, 1.0, 0.0});
  // The nodes stand one apart on a line, and 102 of them allow a chain of 101 members, so both
  // limits of 100 are exceeded.
  for (int n = 0; n < 102; ++n) big.nodes.push_back({static_cast<double>(n), 0.0, 0.0, {}});
  for (int m = 1; m <= 101; ++m) big.members.push_back({m, m + 1, 0, 0, {}});
  LoadCase loads;
  // A load case name other than "input.dat" is not a reason by itself.
  loads.name = "w";
  MemberLoad w;
  w.member = 7;
  w.to = 1.0;
  w.start = w.end = -1.0;
  // The load alone is fine: uniform, and over the whole length 1 of member 7. Only its repetition
  // is named, with a pointer to the first.
  loads.memberLoads = {w, w};
  big.loadCases.push_back(loads);
  EXPECT_EQ(LegacyInputOf(big).reasons,
            (std::vector<std::string>{
                "nodes: 102 nodes (input.dat holds at most 100)",
                "members: 101 members (input.dat holds at most 100)",
                "loadCases[0].memberLoads[1]: a second distributed load on member 7 (the first is "
                "loadCases[0].memberLoads[0]; input.dat holds one per member)",
            }));
}

// The load titles: the stored bytes while they still say the model's
// title; otherwise the title itself, in Shift_JIS, split at " / ".
TEST(LegacyConversion, TitlesInShiftJis) {
  // Padding blanks and zero bytes add nothing to the text, and " / " appears only when both titles
  // say something.
  EXPECT_EQ(LegacyTitleText("NODAL LOADS" + std::string(19, ' '), std::string(30, '\0')), "NODAL LOADS");
  EXPECT_EQ(LegacyTitleText(std::string(30, ' '), "MEMBER LOADS" + std::string(18, ' ')), "MEMBER LOADS");
  EXPECT_EQ(LegacyTitleText("A" + std::string(29, ' '), "B" + std::string(29, ' ')), "A / B");

  // Picks out the two title lines, which begin with a quote or a comma, drops the CR and ends each
  // with "|", so that one string shows both.
  auto titleLines = [](const FrameModel& model) {
    const LegacyInput input = LegacyInputOf(model);
    EXPECT_TRUE(input.reasons.empty());
    std::string lines;
    std::istringstream in(input.bytes);
    for (std::string line; std::getline(in, line);) {
      if (line[0] == '\'' || line[0] == ',') lines += line.substr(0, line.size() - 1) + "|";
    }
    return lines;
  };
  FrameModel model;
  model.loadCases.push_back({});
  // The part after " / " becomes the second title, and a quote inside a title is doubled, as
  // list-directed input needs.
  model.title = "門型 / it's";
  EXPECT_EQ(titleLines(model), "'\x96\xe5\x8c\x5e'|'it''s'|");
  // Without " / " the whole text is the first title, and the second is written as empty quotes.
  model.title = "one title";
  EXPECT_EQ(titleLines(model), "'one title'|''|");
  // Stale legacy bytes give way to the title.
  model.legacy = {true, "OLD" + std::string(27, ' '), std::string(30, '\0')};
  EXPECT_EQ(titleLines(model), "'one title'|''|");
  // Now the stored bytes agree with the title again and are used: the padding is left off, and the
  // title of zero bytes becomes a comma.
  model.title = "OLD";
  EXPECT_EQ(titleLines(model), "'OLD'|,|");
  model.legacy = {};
  // One byte more than a title holds, with no " / " to split at.
  model.title = std::string(31, 'x');
  EXPECT_EQ(LegacyInputOf(model).reasons,
            std::vector<std::string>{"title: not two load titles of at most 30 bytes of Shift_JIS"});
}

TEST(ShiftJis, EncodesWhatItDecodes) {
  // Single-byte and double-byte characters, half-width katakana, symbols and a control character
  // must all survive the round trip.
  const std::string texts[] = {"PORTAL", "門型ラーメン 荷重", "ｱｲｳ", "①～", "tab\there"};
  for (const std::string& text : texts) {
    std::string bytes;
    ASSERT_TRUE(Utf8ToShiftJis(text, bytes)) << text;
    EXPECT_EQ(ShiftJisToUtf8(bytes), text);
  }
  std::string bytes;
  EXPECT_TRUE(Utf8ToShiftJis("門", bytes));
  EXPECT_EQ(bytes, "\x96\xe5");
  EXPECT_FALSE(Utf8ToShiftJis("🏗", bytes));
  // A byte that is not valid UTF-8 is refused just as a character without a Shift_JIS code is.
  EXPECT_FALSE(Utf8ToShiftJis("\xff", bytes));
  EXPECT_EQ(WithoutHalfCharacter("ab\x96"), "ab");
  EXPECT_EQ(WithoutHalfCharacter("a\x96\xe5"), "a\x96\xe5");
  // Pairs have to be counted from the start: 0x96 can be either half of a character, so the first
  // two make one and the third is left over. Looking at the last byte alone could not tell this
  // from the case above.
  EXPECT_EQ(WithoutHalfCharacter("\x96\x96\x96"), "\x96\x96");
}

}  // namespace
}  // namespace planeframe
