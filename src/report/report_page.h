// report.html: one self-contained page (inline SVG and CSS, no scripts, no
// network, printable on A4 portrait) that shows a model and its results:
// what it is (file, date, program), a summary of the governing values and
// an equilibrium check, the structure, the diagrams of the table in
// diagrams.h, the reactions and the tables of the results file.
#pragma once

#include <string>
#include <string_view>

#include "model/model_store.h"
#include "report/frame_figures.h"
#include "report/drawing_options.h"
#include "report/title_text.h"

namespace planeframe {

struct ReportPageInput {
  const ModelStore* model;           // read, solved unless unstable
  StoredTitle titles[2];             // the load titles, decoded to UTF-8, not escaped
  SolveOutcome outcome{};            // how the solution went
  // For an unstable structure (outcome.failedPosition != 0): the node and
  // freedom named by the refusal, and its message text (UnstableMarkOf).
  // The page then shows the structure and its loads with that freedom
  // marked, and no results.
  UnstableMark unstable;
  // What the page says it is; empty texts are left out.
  std::string inputFile;  // the input file's name
  std::string folder;     // the folder that holds it, as a full path
  std::string written;    // date and time of the run
  std::string version;    // the program's version
  DrawingOptions options;
};

// The equilibrium check of the summary: the applied loads (nodal loads as
// given, each member load as its resultant w L at the member's middle) and
// the reactions, summed over the frame along x, along y and in moment about
// the origin (k = 0, 1, 2), with the sum of their terms' magnitudes. The
// sums do not cancel exactly: the solution rounds the pivots and
// multipliers of its elimination to single precision.
struct EquilibriumSums {
  double applied[3] = {0.0, 0.0, 0.0};
  double reacted[3] = {0.0, 0.0, 0.0};
  double magnitude[3] = {0.0, 0.0, 0.0};
  // |applied + reacted| over the magnitude of the terms, of both forces
  // together for a force (a frame loaded only downwards has no terms along
  // x to measure against); 0 when there are none.
  double RelativeResidual(int k) const;
};
EquilibriumSums SumEquilibrium(const ModelStore& s);
// The relative residual up to which the frame counts as in equilibrium: the
// accuracy guard keeps a single-precision solution only while its estimated
// error is at most 10^-3, and the residual stays below that (frames of 30
// storeys reach 1.5 x 10^-4).
inline constexpr double EquilibriumTolerance = 1.0e-3;

// The whole page as UTF-8 text. Every text from the input is escaped.
std::string RenderReportPage(const ReportPageInput& input);

// The rules of a page's style sheet that apply inside <svg> (those that
// begin "svg " or "svg."), for figures shown outside the page. With a
// class, each selector is narrowed from "svg" to "svg.CLASS", so that a
// figure shown among other content styles itself and nothing else.
std::string FigureRulesOf(std::string_view html, std::string_view figureClass = {});

// The figure rules of this page (they do not depend on the model).
std::string ReportFigureRules();

}  // namespace planeframe
