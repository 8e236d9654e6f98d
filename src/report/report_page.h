// report.html: one self-contained page (inline SVG and CSS, no scripts, no
// network, printable on A4) that shows a model and its results.
#pragma once

#include <string>

#include "model/model_store.h"

namespace planeframe {

struct ReportPageInput {
  const ModelStore* model;           // read, solved unless unstable
  std::string titles[2];             // the load titles, decoded to UTF-8, not escaped
  SolveOutcome outcome{};            // how the solution went
  // For an unstable structure (outcome.failedPosition != 0): the node and
  // freedom (1 u, 2 v, 3 rotation) named by the refusal, and its message
  // text. The page then shows the structure and its loads with that freedom
  // marked, and no results.
  int unstableNode = 0;
  int unstableFreedom = 0;
  std::string unstableMessage;
};

// The whole page as UTF-8 text. Every text from the input is escaped.
std::string RenderReportPage(const ReportPageInput& input);

}  // namespace planeframe
