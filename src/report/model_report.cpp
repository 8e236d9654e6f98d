/*
 * Turns the text of a model file into an HTML page and a JSON document by reading, analysing and
 * rendering it in that order. A text that cannot be read ends early with the reader's message
 * alone. A mechanism still gets its page, with a message, but no JSON.
 */
#include "report/model_report.h"

#include "frame_analysis/analyse_frame.h"
#include "model_file/model_file.h"
#include "report/frame_report_page.h"
#include "report/frame_results_json.h"
#include "report/model_units.h"

namespace planeframe {

ModelReport MakeModelReport(const ModelReportRequest& request) {
  ModelReport report;
  FrameModel model;
  ModelFileError error;
  if (!ReadModelFile(request.text, model, error)) {
    report.ending = ModelReportEnding::Refused;
    report.message = error.Message();
    return report;
  }
  // Taken before the analysis, so that a mechanism reports its counts too.
  report.nodes = model.nodes.size();
  report.members = model.members.size();
  report.loadCases = model.loadCases.size();
  report.combinations = model.combinations.size();
  FrameResults results = AnalyseFrame(model);
  FrameReportPageInput page;
  page.model = &model;
  page.results = &results;
  page.modelFile = request.modelFile;
  page.folder = request.folder;
  page.written = request.written;
  page.version = request.version;
  page.language = request.language;
  page.units = DisplayUnitsOf(model.units, request.units);
  report.html = RenderFrameReportPage(page);
  if (results.mechanism.found) {
    report.ending = ModelReportEnding::Mechanism;
    report.message = results.mechanism.message;
    return report;
  }
  // The page has drawn what it draws along the members; the document
  // holds none of it, and a large frame's would double the memory.
  ReleaseMemberDiagrams(results);
  // Uses the units already chosen for the page, so both outputs are given the same ones.
  report.json = FrameResultsJson(model, results, request.version, page.units);
  report.ending = ModelReportEnding::Written;
  return report;
}

}  // namespace planeframe
