// The structure of report.html: what each drawing holds, the results tables
// figure for figure, and the page of an unstable structure.
#include <gtest/gtest.h>

#include <string>

#include "report_page_models.h"

namespace planeframe {
namespace {

using report_test::Count;
using report_test::Page;
using report_test::PortalFrame;
using report_test::Solved;

TEST(ReportPageDrawing, EveryDrawingHoldsEachMemberOnce) {
  auto s = std::make_unique<ModelStore>();
  frames::BuildLongFrame(*s);
  frames::NumberAndAssemble(*s);
  ASSERT_EQ(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0);
  const std::string page = Page(*s);
  // Its 100 members' numbers have a figure of their own.
  EXPECT_EQ(Count(page, "<svg"), 7);
  EXPECT_EQ(Count(page, "class=\"member-diagram\""), 3 * s->MemberCount);
  EXPECT_EQ(Count(page, "class=\"member-deflection\""), s->MemberCount);
  for (int m = 1; m <= s->MemberCount; ++m) {
    const std::string marker = "class=\"member-diagram\" data-member=\"" + std::to_string(m) + "\"";
    EXPECT_EQ(Count(page, marker), 3) << m;
  }
  // The largest model stays a light page.
  EXPECT_LT(page.size(), 1000000u);
}

TEST(ReportPageDrawing, ResultTablesShowTheFiguresOfTheResultsFile) {
  // The fixed-fixed beam of the examples: span 4 in two members, w = -1.
  const auto s = Solved([](ModelStore& m) {
    frames::AddNode(m, 0.0, 0.0, 1, 1, 1);
    frames::AddNode(m, 2.0, 0.0, 0, 0, 0);
    frames::AddNode(m, 4.0, 0.0, 1, 1, 1);
    frames::AddMemberLoad(m, frames::AddMember(m, 1, 2, 1000.0, 100.0), -1.0);
    frames::AddMemberLoad(m, frames::AddMember(m, 2, 3, 1000.0, 100.0), -1.0);
  });
  const std::string page = Page(*s);
  const char* rows[] = {
      "<tr><td>2</td><td>0.00000000</td><td>-0.00666667</td><td>0.00000000</td></tr>",
      "<tr><td>1</td><td>0.0000</td><td>2.0000</td><td>1.3333</td></tr>",
      "<tr><td>1</td><td>0.00</td><td>0.00</td><td>2.00</td><td>0.00</td><td>-1.33</td><td>0.67</td></tr>",
      "<tr><td>2</td><td>0.00</td><td>0.00</td><td>0.00</td><td>-2.00</td><td>0.67</td><td>-1.33</td></tr>",
  };
  for (const char* row : rows) EXPECT_EQ(Count(page, row), 1) << row;
  // The member extremes: M of member 1 runs from -1.33 at end i to 0.67 at
  // end j, with its largest value inside the span (wL^2/24 = 0.67 at x = 2).
  EXPECT_NE(page.find("<tr><td>1</td><td>0.67</td><td>2.00</td><td>-1.33</td><td>0.00</td>"),
            std::string::npos);
}

TEST(ReportPageDrawing, UnstableStructureShowsTheMarkAndNoResults) {
  auto s = std::make_unique<ModelStore>();
  PortalFrame(*s);
  ReportPageInput input;
  input.model = s.get();
  input.titles[0].text = "WIND";
  input.titles[1].text = "ROOF";
  input.outcome.failedPosition = 1;
  input.unstable = {4, 1, "the structure is unstable <here>: u at node 4"};
  const std::string page = RenderReportPage(input);
  EXPECT_EQ(Count(page, "<svg"), 1);
  EXPECT_EQ(Count(page, "the structure is unstable &lt;here&gt;: u at node 4"), 2);  // page and drawing
  EXPECT_EQ(Count(page, ">no stiffness against u at node 4<"), 1);
  EXPECT_EQ(Count(page, "class=\"unstable open\""), 1);
  for (const char* result : {"member-diagram", "member-deflection", "results-tables",
                             "member-extremes", "class=\"reaction\""}) {
    EXPECT_EQ(Count(page, result), 0) << result;
  }
}

}  // namespace
}  // namespace planeframe

#include "report/mechanism.h"

namespace planeframe {
namespace {

// An unstable structure shows how it moves: the mode its stiffness does not
// resist, which the stiffness maps to nothing, drawn displaced; its message
// in the page's language.
TEST(ReportPageDrawing, AnUnstableStructureShowsItsMechanism) {
  struct Case {
    const char* name;
    void (*build)(ModelStore&);
    // The expected mode, by global freedom.
    std::vector<double> mode;
  } cases[] = {
      {"portal on two rollers: it slides",
       [](ModelStore& s) {
         frames::AddNode(s, 0.0, 0.0, 0, 1, 0);
         frames::AddNode(s, 0.0, 4.0, 0, 0, 0);
         frames::AddNode(s, 6.0, 4.0, 0, 0, 0);
         frames::AddNode(s, 6.0, 0.0, 0, 1, 0);
         frames::AddMember(s, 1, 2, 0.02 * 2.1e7, 0.0002 * 2.1e7);
         frames::AddMember(s, 2, 3, 0.03 * 2.1e7, 0.0004 * 2.1e7);
         frames::AddMember(s, 4, 3, 0.02 * 2.1e7, 0.0002 * 2.1e7);
         report_test::SetNodalLoad(s, 2, 1, 2.0);
       },
       {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
      {"post on a pin: it turns",
       [](ModelStore& s) {
         frames::AddNode(s, 0.0, 0.0, 1, 1, 0);
         frames::AddNode(s, 0.0, 4.0, 0, 0, 0);
         frames::AddMember(s, 1, 2, 0.02 * 2.1e7, 0.0002 * 2.1e7);
         report_test::SetNodalLoad(s, 2, 1, 1.0);
       },
       {0, 0, -0.25, 1, 0, -0.25}},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<ModelStore>();
    c.build(*s);
    frames::NumberAndAssemble(*s);
    ASSERT_NE(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0) << c.name;
    const std::vector<double> mode = FindMechanism(*s);
    ASSERT_EQ(mode.size(), c.mode.size()) << c.name;
    for (std::size_t g = 0; g < mode.size(); ++g) EXPECT_NEAR(mode[g], c.mode[g], 1e-9) << c.name << " " << g + 1;
    const UnstableMark mark = UnstableMarkOf(*s);
    const Figure f = DescribeStructure(*s, mark, {});
    EXPECT_EQ(std::count_if(f.shapes.begin(), f.shapes.end(), [](const Shape& shape) { return shape.style == "mechanism"; }),
              s->MemberCount) << c.name;
    ReportPageInput input;
    input.model = s.get();
    input.outcome = s->Solution;
    input.unstable = mark;
    input.options.language = Language::Japanese;
    const std::string page = RenderReportPage(input);
    EXPECT_EQ(Count(page, "the structure is unstable"), 0) << c.name;
    EXPECT_GE(Count(page, "構造が不安定です（機構または支点の不足）：節点"), 2) << c.name;  // the page and the figure
  }
}

}  // namespace
}  // namespace planeframe
