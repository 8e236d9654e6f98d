// Text on report.html: input escaped for HTML, values written as the
// results file writes them, and values it cannot show as numbers marked in
// words on the drawings instead of drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "report/svg_canvas.h"
#include "report_page_models.h"

namespace planeframe {
namespace {

using report_test::Count;
using report_test::MemberGroup;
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
  for (const Case& c : cases) EXPECT_EQ(svg::EscapeHtml(c.text), c.escaped) << c.text;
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
  constexpr FieldDescriptor Force{'F', 1, 8, 2};
  constexpr FieldDescriptor Displacement{'F', 1, 12, 8};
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
    const std::string text = svg::FieldText(*c.field, c.value);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(svg::ShowsNumber(text), c.drawn) << c.value;
  }
}

// A member whose end forces the results file cannot print is marked in
// their words and is left out of the diagram's scale: the other members
// are drawn exactly as before.
TEST(ReportPageText, UnprintableValuesAreMarkedAndLeftOutOfTheScale) {
  const auto s = Solved(PortalFrame);
  const std::string before = Page(*s);
  struct Case {
    double value;
    const char* mark;
  } cases[] = {
      {1.0e9, "*********"},
      {-std::numeric_limits<double>::infinity(), "Infinity"},  // M1 = -F3
      {std::nan(""), "NaN"},
  };
  for (const Case& c : cases) {
    auto wild = Solved(PortalFrame);
    wild->MemberEndForces(3, 1) = c.value;  // M1 of the left column
    const std::string page = Page(*wild);
    const std::string group = MemberGroup(page, "class=\"diagram diagram-M\"", 1);
    EXPECT_NE(group.find(std::string(">") + c.mark + "<"), std::string::npos) << group;
    EXPECT_EQ(Count(group, "<poly"), 0) << group;
    for (int m = 2; m <= 3; ++m) {
      EXPECT_EQ(MemberGroup(page, "class=\"diagram diagram-M\"", m), MemberGroup(before, "class=\"diagram diagram-M\"", m)) << c.mark;
    }
    EXPECT_EQ(Count(Lower(page), "nan\""), 0);
    EXPECT_EQ(Count(Lower(page), "inf\""), 0);
  }
}

TEST(ReportPageText, DisplacementsThatCannotBeDrawnAreMarked) {
  auto s = Solved(PortalFrame);
  s->Displacements(4) = std::nan("");  // u of node 2
  const std::string page = Page(*s);
  for (int m : {1, 2}) {
    const std::string group = MemberGroup(page, "class=\"member-deflection\"", m);
    EXPECT_NE(group.find(">NaN<"), std::string::npos) << group;
    EXPECT_EQ(Count(group, "<polyline"), 0);
  }
  EXPECT_EQ(Count(MemberGroup(page, "class=\"member-deflection\"", 3), "<polyline"), 1);
  EXPECT_EQ(Count(Lower(page), "nan\""), 0);
}

}  // namespace
}  // namespace planeframe
