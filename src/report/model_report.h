// planeframe-report on a model file: the file's text read (ReadModelFile),
// solved (AnalyseFrame) and made into report.html and results.json, or the
// reason why not. Nothing is written here: the program replaces the files
// (ReplaceFiles) and chooses the exit status.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/display_units.h"
#include "report/labels.h"

namespace planeframe {

struct ModelReportRequest {
  std::string_view text;          // the model file's bytes
  std::string modelFile;          // its name, shown on the page
  std::string folder;             // its folder as a full path, shown on the page
  std::string written;            // date and time of the run, shown on the page
  std::string version;            // the program's version
  Language language = Language::English;
  std::optional<ForceUnit> units;  // forces converted to tf or kN; none: the model's own
};

enum class ModelReportEnding {
  Written,    // html and json
  Refused,    // the file is not a model: message is ModelFileError::Message()
  Mechanism,  // html only (the structure with the freedom marked); message
              // is the mechanism's, naming the node and freedom
};

struct ModelReport {
  ModelReportEnding ending = ModelReportEnding::Refused;
  std::string message;
  std::string html;
  std::string json;
  // The model's size, for the program's line on success.
  std::size_t nodes = 0, members = 0, loadCases = 0, combinations = 0;
};

ModelReport MakeModelReport(const ModelReportRequest& request);

}  // namespace planeframe
