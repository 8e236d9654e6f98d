// Text on report.html: input escaped for HTML and values written as the
// results file writes them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "report/text_format.h"
#include "report_page_models.h"

namespace planeframe {
namespace {

using report_test::Count;
using report_test::Page;
using report_test::PortalFrame;
using report_test::Solved;

TEST(ReportPageText, EscapesEveryCharacterThatMeansMarkup) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"ROOF LOAD", "ROOF LOAD"},
      {"<script>", "&lt;script&gt;"},
      {"A & B", "A &amp; B"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"&amp;", "&amp;amp;"},
      {"屋根荷重", "屋根荷重"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeHtml(c.text), c.escaped) << c.text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ReportPageText, TitlesWithMarkupStayText) {
  const auto s = Solved(PortalFrame);
  const std::string page =
      Page(*s, "<script>alert(1)</script>", "Tom & \"Jerry's\" <b onclick=x>");
  EXPECT_EQ(Count(Lower(page), "<script"), 0);
  EXPECT_EQ(Count(page, "<b "), 0);
  EXPECT_EQ(Count(page, "&lt;script&gt;alert(1)&lt;/script&gt;"), 2);  // title element and header
  EXPECT_EQ(Count(page, "Tom &amp; &quot;Jerry&#39;s&quot; &lt;b onclick=x&gt;"), 1);
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\""),
            std::string::npos);
}

TEST(ReportPageText, ValuesReadAsTheResultsFilePrintsThem) {
  const FieldDescriptor& Force = ForceField;
  const FieldDescriptor& Displacement = DisplacementField;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const FieldDescriptor* field;
    double value;
    const char* text;
    bool drawn;
  } cases[] = {
      {&Force, 4.17, "4.17", true},
      {&Force, -1.3333, "-1.33", true},
      {&Force, 99999.99, "99999.99", true},
      {&Force, 123456.0, "********", false},
      {&Force, inf, "********", false},  // " Infinity" is wider than F8.2
      {&Displacement, inf, "Infinity", false},
      {&Displacement, -inf, "-Infinity", false},
      {&Force, std::nan(""), "NaN", false},
      {&Displacement, -0.0066666667, "-0.00666667", true},
      {&Displacement, 1234.5, "************", false},
  };
  for (const Case& c : cases) {
    const std::string text = FieldText(*c.field, c.value);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(ShowsNumber(text), c.drawn) << c.value;
  }
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// The page says what it is, sums the loads against the reactions, and
// gives A, I and E as read beside the rigidities; in Japanese and kN the
// same page in other words and units.
TEST(ReportPageText, HeaderSummaryAndEquilibrium) {
  auto s = report_test::Solved(report_test::PortalFrame);
  s->MemberArea(1) = 0.020;
  s->MemberInertia(1) = 0.0002;
  s->MemberModulus(1) = 2.1e7;
  ReportPageInput input;
  input.model = s.get();
  input.titles[0].text = "WIND";
  input.titles[1] = {"MEZZANINE 3.0 TF/M OVER THE WH", true};
  input.inputFile = "input.dat";
  input.folder = "/home/frames/portal";
  input.written = "2026-12-14 09:30";
  input.version = "9.8.7";
  const std::string page = RenderReportPage(input);
  for (const char* text : {"<html lang=\"en\">", "/home/frames/portal", "2026-12-14 09:30",
                           "planeframe-report 9.8.7", "MEZZANINE 3.0 TF/M OVER THE WH<span class=\"cut\"",
                           "<td>0.02</td><td>0.0002</td><td>2.1e+07</td><td>420000</td>",
                           // 2 tf of wind and 1.5 tf/m over 6 m, against the reactions.
                           "<td>ΣX (tf)</td><td>2.0000</td><td>-2.0000</td><td>0.0000</td>",
                           "<td>ΣY (tf)</td><td>-9.0000</td><td>9.0000</td><td>0.0000</td>",
                           "<td>largest displacement</td>"}) {
    EXPECT_GE(report_test::Count(page, text), 1) << text;  // the date and version in the footer too
  }
  input.options = {Language::Japanese, ForceUnit::Kilonewton};
  const std::string ja = RenderReportPage(input);
  for (const char* text : {"<html lang=\"ja\">", "曲げモーメント (kN·m)", "<td>ΣX (kN)</td><td>19.6133</td>"}) {
    EXPECT_EQ(report_test::Count(ja, text), 1) << text;
  }
  EXPECT_EQ(report_test::Count(ja, "tf·m"), 0);
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// The code points of Japanese script (kana, CJK ideographs, full-width
// forms) in a UTF-8 text.
int JapaneseCharacters(std::string_view text) {
  int count = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(text[k]);
    if ((b & 0xF0) != 0xE0 || k + 2 >= text.size()) continue;
    const unsigned code = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(text[k + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(text[k + 2]) & 0x3Fu);
    if ((code >= 0x3000 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF)) ++count;
  }
  return count;
}

// Only output.dat keeps Japanese headings: the English page has no word of
// Japanese, the Japanese page has the results file's headings.
TEST(ReportPageText, TheEnglishPageIsInEnglish) {
  const auto s = Solved(PortalFrame);
  ReportPageInput input;
  input.model = s.get();
  input.titles[0].text = "WIND";
  input.titles[1].text = "ROOF";
  const std::string english = RenderReportPage(input);
  EXPECT_EQ(JapaneseCharacters(english), 0);
  for (const char* heading : {"<h3>Nodal displacements</h3>", "<h3>Support reactions</h3>",
                              "<h3>Member end forces</h3>"}) {
    EXPECT_EQ(Count(english, heading), 1) << heading;
  }
  input.options.language = Language::Japanese;
  const std::string japanese = RenderReportPage(input);
  for (const char* heading : {"<h3>節点変位</h3>", "<h3>支点反力</h3>", "<h3>断面力（部材端力）</h3>"}) {
    EXPECT_EQ(Count(japanese, heading), 1) << heading;
  }
}

}  // namespace
}  // namespace planeframe

#include "shaped_frames.h"

namespace planeframe {
namespace {

// Every generated frame balances its loads within the stated tolerance,
// though the single-precision elimination leaves a residual (up to
// 5 x 10^-5 here); a load left out of the sum shows beyond it.
TEST(ReportPageText, EquilibriumHoldsWithinItsTolerance) {
  double largest = 0.0;
  for (const shaped::FrameShape& shape : shaped::Shapes()) {
    const auto s = shaped::Solve(shape, shaped::OddReversed);
    const EquilibriumSums sums = SumEquilibrium(*s);
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(sums.RelativeResidual(k), EquilibriumTolerance) << shape.name << " " << k;
      largest = std::max(largest, sums.RelativeResidual(k));
    }
    // The first nodal load (each frame has one) missed.
    for (int g = 1; g <= 3 * s->NodeCount; ++g) {
      if (s->NodalLoads(g) == 0.0) continue;
      s->NodalLoads(g) = 0.0;
      const EquilibriumSums missed = SumEquilibrium(*s);
      EXPECT_GT(std::max({missed.RelativeResidual(0), missed.RelativeResidual(1), missed.RelativeResidual(2)}),
                EquilibriumTolerance)
          << shape.name;
      break;
    }
  }
  RecordProperty("largestRelativeResidual", std::to_string(largest));
  EXPECT_EQ(ScientificText(3.21e-7), "3.2 × 10⁻⁷");
  EXPECT_EQ(ScientificText(1.0e-3), "1.0 × 10⁻³");
  EXPECT_EQ(ScientificText(0.0), "0");
  EXPECT_EQ(ScientificText(2.5e12), "2.5 × 10¹²");
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// A force constant along its member is given for the whole member, not at
// the end it was typed from: a model and its twin typed j -> i say the same.
TEST(ReportPageText, AConstantForceIsTheWholeMembers) {
  auto typed = Solved(PortalFrame);
  auto twin = std::make_unique<ModelStore>();
  PortalFrame(*twin);
  for (int m = 1; m <= 3; ++m) std::swap(twin->MemberNodes(1, m), twin->MemberNodes(2, m));
  frames::NumberAndAssemble(*twin);
  ASSERT_EQ(AnalyseModel(*twin, frames::Workspace(), {}).failedPosition, 0);
  auto summary = [](const std::string& page) {
    return page.substr(page.find("<section id=\"summary\">"), page.find("<h3>") - page.find("<section id=\"summary\">"));
  };
  const std::string a = summary(Page(*typed));
  EXPECT_EQ(a, summary(Page(*twin)));
  EXPECT_EQ(Count(a, "<td>largest compression N</td><td>5.09 tf</td><td>member 3, the whole member</td>"), 1) << a;
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// Every printed sheet names the model, its file and folder, the date, the
// program and the page, in the style sheet's page rules, where no text of
// the input can end a string or the style; rows of zero reactions fold.
TEST(ReportPageText, EverySheetNamesItselfAndZeroReactionsFold) {
  auto s = std::make_unique<ModelStore>();
  frames::BuildLongFrame(*s);
  frames::NumberAndAssemble(*s);
  ASSERT_EQ(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0);
  ReportPageInput input;
  input.model = s.get();
  input.titles[0].text = "A\"B\\C</style><b>";
  input.titles[1] = {"ROOF", true};
  input.inputFile = "input.dat";
  input.folder = "/home/frames/long";
  input.written = "2026-12-14 09:30";
  input.version = "9.8.7";
  const std::string page = RenderReportPage(input);
  const std::string style = page.substr(0, page.find("</style>"));
  for (const char* text : {"@top-left { content: \"A\\22 B\\5C C\\3C /style>\\3C b>  /  ROOF…\"; }",
                           "@bottom-left { content: \"/home/frames/long/input.dat\"; }",
                           "content: \"2026-12-14 09:30  planeframe-report 9.8.7  ·  page \" counter(page) \" / \" counter(pages);",
                           "load case: the nodal and member loads of input.dat  ·  units m, tf, tf·m"}) {
    EXPECT_EQ(Count(style, text), 1) << text;
  }
  EXPECT_EQ(Count(page, "</style>"), 1);
  // Supports at nodes 1 and 50 only: the reactions of 2 to 49 and of 51
  // to 100 print as zero.
  EXPECT_EQ(Count(page, "<tr class=\"folded\"><td>2–49</td><td>0.0000</td><td>0.0000</td><td>0.0000</td></tr>"), 1);
  EXPECT_EQ(Count(page, "<tr class=\"folded\"><td>51–100</td>"), 1);
  EXPECT_EQ(Count(page, "class=\"folded\""), 2);
}

}  // namespace
}  // namespace planeframe
