/*
 * Checks the HTML report by searching its text for known pieces and counting them. Page takes a
 * model's JSON text through reading, analysis and rendering, with a fixed file name, date and
 * version that a test can look for. Three tests examine that page: for a stable frame, in Japanese
 * and for a mechanism. The last test goes through MakeModelReport instead and checks how the run
 * ends and which of its outputs are filled. The tests share the Portal model, and those that need
 * a mechanism edit a copy of its text.
 */
#include "report/frame_report_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame_analysis/analyse_frame.h"
#include "model_file/model_file.h"
#include "report/model_report.h"

namespace planeframe {
namespace {

// A portal with two cases, two combinations and an envelope; its names
// hold markup, which the page must show as text.
constexpr std::string_view Portal = R"({
  "format": "planeframe-model", "version": 1, "title": "Portal <script>x</script>",
  "units": {"force": "kN", "length": "m"},
  "materials": [{"name": "steel", "E": 2.0e8}],
  "sections": [{"name": "H<1>", "A": 0.01, "I": 2.0e-4}],
  "nodes": [{"x": 0, "y": 0, "support": {"u": "fixed", "v": "fixed", "r": "fixed"}},
            {"x": 0, "y": 4}, {"x": 6, "y": 4},
            {"x": 6, "y": 0, "support": {"u": "fixed", "v": "fixed", "r": "fixed"}}],
  "members": [{"i": 1, "j": 2, "section": "H<1>", "material": "steel"},
              {"i": 2, "j": 3, "section": "H<1>", "material": "steel"},
              {"i": 4, "j": 3, "section": "H<1>", "material": "steel"}],
  "loadCases": [
    {"name": "D", "kind": "dead", "memberLoads": [{"member": 2, "type": "distributed", "direction": "globalY", "w": -5}]},
    {"name": "W&amp;", "kind": "wind", "nodalLoads": [{"node": 2, "fx": 10}]}],
  "combinations": [{"name": "1.2D+1.6W", "factors": {"D": 1.2, "W&amp;": 1.6}},
                   {"name": "D-W", "factors": {"D": 1, "W&amp;": -1}}],
  "envelopes": [{"name": "ULS", "combinations": ["1.2D+1.6W", "D-W"]}]
})";

// The input holds pointers to the local model and results, so both must live until the page is
// rendered; the page itself is returned as a string of its own. A model that fails to read marks
// the test as failed but does not stop it here, and the reader's message is printed with the
// failure.
std::string Page(std::string_view text, Language language = Language::English) {
  FrameModel model;
  ModelFileError error;
  EXPECT_TRUE(ReadModelFile(text, model, error)) << error.Message();
  const FrameResults results = AnalyseFrame(model);
  FrameReportPageInput input;
  input.model = &model;
  input.results = &results;
  input.modelFile = "portal.json";
  input.folder = "/frames";
  input.written = "2026-01-02 03:04";
  input.version = "9.8.7";
  input.language = language;
  input.units = DisplayUnitsOf(model.units, {});
  return RenderFrameReportPage(input);
}

// The search resumes one character after each match, not after its end, so overlapping matches
// count too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(FrameReportPage, HasASectionPerCaseCombinationAndEnvelope) {
  const std::string page = Page(Portal);
  // The second case's name is literally W&amp; in the model, so escaping its ampersand must give
  // W&amp;amp; on the page. A name passed through unescaped would read W&amp; there and show as
  // W&. The factor -1 of D-W must appear as a minus sign between the terms, not as "+ -1".
  for (const char* part : {"<section id=\"structure\">", "<section id=\"case-1\" class=\"load-case\">",
                           "<section id=\"case-2\" class=\"load-case\">",
                           "<section id=\"combination-1\" class=\"combination\">",
                           "<section id=\"combination-2\" class=\"combination\">",
                           "<section id=\"envelope-1\" class=\"envelope\">", "<h2>Load case D</h2>",
                           "<h2>Combination 1.2D+1.6W</h2>", "<h2>Envelope ULS</h2>",
                           "The sum of the load cases 1.2 × D + 1.6 × W&amp;amp;.",
                           "1 × D − 1 × W&amp;amp;",
                           "portal.json  (folder /frames)", "2026-01-02 03:04", "planeframe-report 9.8.7",
                           "Units: m, kN, kN·m, rad."}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // Each case: its loads; each case and combination: the deformed shape,
  // M, V, N and the reactions, and four tables; each envelope: M, V, N.
  EXPECT_EQ(Count(page, "aria-label=\"The loads of load case "), 2u);
  // The pieces without a closing quote are prefixes, which also match elements that carry further
  // classes. The four are two cases and two combinations. The M diagrams therefore count one more,
  // because the envelope's "diagram diagram-M envelope" starts in the same way.
  EXPECT_EQ(Count(page, "class=\"deformed-shape"), 4u);
  EXPECT_EQ(Count(page, "class=\"diagram diagram-M"), 4u + 1u);
  EXPECT_EQ(Count(page, "class=\"diagram diagram-M envelope"), 1u);
  EXPECT_EQ(Count(page, "class=\"diagram diagram-V envelope"), 1u);
  EXPECT_EQ(Count(page, "class=\"diagram diagram-N envelope"), 1u);
  EXPECT_EQ(Count(page, "<table class=\"member-extremes\">"), 4u);
  EXPECT_EQ(Count(page, "<table class=\"reactions\">"), 4u);
  EXPECT_EQ(Count(page, "<table class=\"envelope-extremes\">"), 1u);
  // Every text from the file is shown as text.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("H<1>"), std::string::npos);
  EXPECT_NE(page.find("Portal &lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("H&lt;1&gt;"), std::string::npos);
}

TEST(FrameReportPage, SpeaksJapanese) {
  const std::string page = Page(Portal, Language::Japanese);
  // The case and combination names stay as the model has them while the words around them change.
  for (const char* part : {"<html lang=\"ja\">", "<h2>荷重ケース D</h2>", "<h2>荷重組合せ 1.2D+1.6W</h2>",
                           "<h2>包絡 ULS</h2>", "種別：固定荷重。", "曲げモーメント"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

// A mechanism: the structure and the loads of each case with the freedom
// marked and the message, and no results.
TEST(FrameReportPage, ShowsAMechanismWithoutResults) {
  // Both column bases lose their fixed u and r and keep only v, so nothing holds the portal
  // against sliding sideways. The loop ends because the replacement does not contain the text
  // searched for.
  std::string text(Portal);
  const std::string fixed = R"({"u": "fixed", "v": "fixed", "r": "fixed"})";
  for (std::size_t at = text.find(fixed); at != std::string::npos; at = text.find(fixed)) {
    text.replace(at, fixed.size(), R"({"v": "fixed"})");
  }
  const std::string page = Page(text);
  EXPECT_NE(page.find("<p class=\"unstable-message\">the structure is unstable"), std::string::npos);
  EXPECT_NE(page.find("unstable-text"), std::string::npos);
  // The loads are still drawn for both cases, while every piece that would need a solution, the
  // combinations and envelope included, must be absent.
  EXPECT_EQ(Count(page, "aria-label=\"The loads of load case "), 2u);
  for (const char* part : {"class=\"deformed-shape", "class=\"diagram diagram-M", "<table class=\"member-extremes",
                           "id=\"combination-1", "id=\"envelope-1"}) {
    EXPECT_EQ(page.find(part), std::string::npos) << part;
  }
}

TEST(FrameReportPage, ModelReportEndsAsWrittenRefusedOrMechanism) {
  ModelReportRequest request;
  request.text = Portal;
  ModelReport report = MakeModelReport(request);
  EXPECT_EQ(report.ending, ModelReportEnding::Written);
  EXPECT_FALSE(report.html.empty());
  EXPECT_FALSE(report.json.empty());
  EXPECT_EQ(report.nodes, 4u);
  EXPECT_EQ(report.members, 3u);
  EXPECT_EQ(report.loadCases, 2u);
  EXPECT_EQ(report.combinations, 2u);

  // The expected message is taken from ReadModelFile on the same text, so the test requires the
  // report to pass the reader's message on unchanged without fixing its wording.
  const std::string refused = R"({"format": "planeframe-model", "version": 1, "titel": "typo"})";
  request.text = refused;
  report = MakeModelReport(request);
  EXPECT_EQ(report.ending, ModelReportEnding::Refused);
  FrameModel model;
  ModelFileError error;
  ASSERT_FALSE(ReadModelFile(refused, model, error));
  EXPECT_EQ(report.message, error.Message());
  EXPECT_TRUE(report.html.empty());

  std::string text(Portal);
  const std::string fixed = R"({"u": "fixed", "v": "fixed", "r": "fixed"})";
  // Each find returns the first fixed support still left, so the first line frees node 1 and the
  // second node 4. Portal must keep two supports spelt exactly like this: with none left, find
  // gives npos and replace throws.
  text.replace(text.find(fixed), fixed.size(), R"({"v": "fixed"})");
  text.replace(text.find(fixed), fixed.size(), R"({"v": "fixed"})");
  request.text = text;
  report = MakeModelReport(request);
  EXPECT_EQ(report.ending, ModelReportEnding::Mechanism);
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // message begins with these words.
  EXPECT_EQ(report.message.rfind("the structure is unstable", 0), 0u) << report.message;
  // A mechanism still gives a page, which shows the structure and the message, but no JSON,
  // whereas a refused file gives no page.
  EXPECT_FALSE(report.html.empty());
  EXPECT_TRUE(report.json.empty());
}

}  // namespace
}  // namespace planeframe
