// report.html: one self-contained page (inline SVG and CSS, no scripts, no
// network, printable on A4 portrait) that shows a model and its results:
// what it is (file, date, program), a summary of the governing values and
// an equilibrium check, the structure, the diagrams of the table in
// diagrams.h, the reactions and the tables of the results file.
#pragma once

#include <string>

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

// The whole page as UTF-8 text. Every text from the input is escaped.
std::string RenderReportPage(const ReportPageInput& input);

}  // namespace planeframe
