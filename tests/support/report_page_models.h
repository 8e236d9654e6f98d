// Solved models for the tests of report.html, built directly in a store as
// the input phase would leave them (nodal loads recorded as given).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "frame_models.h"
#include "analysis/analyse_model.h"
#include "report/report_page.h"

namespace planeframe::report_test {

inline void SetNodalLoad(ModelStore& s, int node, int direction, double value) {
  frames::SetNodalLoad(s, node, direction, value);
  s.NodalLoads(3 * node - 3 + direction) = value;
}

// The portal frame of the examples: fixed bases, 2 tf of wind at the left
// eaves, 1.5 tf/m down on the beam.
inline void PortalFrame(ModelStore& s) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 0.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 6.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 6.0, 0.0, 1, 1, 1);
  frames::AddMember(s, 1, 2, 0.020 * 2.1e7, 0.0002 * 2.1e7);
  const int beam = frames::AddMember(s, 2, 3, 0.030 * 2.1e7, 0.0004 * 2.1e7);
  frames::AddMember(s, 4, 3, 0.020 * 2.1e7, 0.0002 * 2.1e7);
  SetNodalLoad(s, 2, 1, 2.0);
  frames::AddMemberLoad(s, beam, -1.5);
}

inline std::unique_ptr<ModelStore> Solved(void (*build)(ModelStore&)) {
  auto store = std::make_unique<ModelStore>();
  build(*store);
  frames::NumberAndAssemble(*store);
  EXPECT_EQ(AnalyseModel(*store, frames::Workspace(), {}).failedPosition, 0);
  return store;
}

inline std::string Page(const ModelStore& s, std::string first = "WIND AT EAVES",
                        std::string second = "ROOF LOAD") {
  ReportPageInput input;
  input.model = &s;
  input.titles[0].text = std::move(first);
  input.titles[1].text = std::move(second);
  return RenderReportPage(input);
}

// How often needle occurs in text.
inline int Count(std::string_view text, std::string_view needle) {
  int count = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

// The group that draws member m in the figure whose group opens with
// figureMarker (e.g. "diagram-M"), up to its closing tag.
inline std::string MemberGroup(std::string_view page, std::string_view figureMarker, int m) {
  const auto figure = page.find(figureMarker);
  if (figure == std::string_view::npos) return {};
  const std::string open = "data-member=\"" + std::to_string(m) + "\"";
  const auto start = page.find(open, figure);
  if (start == std::string_view::npos) return {};
  const auto end = page.find("</g>", start);
  return std::string(page.substr(start, end - start));
}

}  // namespace planeframe::report_test
