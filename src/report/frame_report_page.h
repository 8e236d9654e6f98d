// report.html of a frame model: one self-contained page (inline SVG and CSS,
// no scripts, no network, printable on A4 portrait) that shows what it is
// (the model file, its folder, the date, the program, the units), the
// structure with its tables, and one section per load case (its loads and
// results), per combination (its results) and per envelope (its diagrams
// and tables).
#pragma once

#include <string>
#include <string_view>

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "report/labels.h"
#include "report/model_units.h"

namespace planeframe {

struct FrameReportPageInput {
  const FrameModel* model;      // read by ReadModelFile
  const FrameResults* results;  // AnalyseFrame's; a mechanism: the page shows
                                // the structure and the loads with the
                                // freedom marked, and no results
  // What the page says it is; empty texts are left out.
  std::string modelFile;  // the model file's name
  std::string folder;     // the folder that holds it, as a full path
  std::string written;    // date and time of the run
  std::string version;    // the program's version
  Language language = Language::English;
  ModelDisplayUnits units;
};

// The whole page as UTF-8 text. Every text from the model file (its title,
// the names of sections, materials, cases, combinations and envelopes) is
// escaped.
std::string RenderFrameReportPage(const FrameReportPageInput& input);

// The figure rules of this page (they do not depend on the model), as
// FigureRulesOf (report/report_page.h) gives them, narrowed to a class when
// one is given.
std::string FrameReportFigureRules(std::string_view figureClass = {});

}  // namespace planeframe
