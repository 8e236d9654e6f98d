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
