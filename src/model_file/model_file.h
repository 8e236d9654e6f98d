// The model file: planeframe's own JSON format for a frame model
// ("format": "planeframe-model", "version": 1), described by the schema
// docs/planeframe-model.schema.json. One reader and one writer, shared by
// planeframe-report, the workbench and the Python module.
#pragma once

#include <string>
#include <string_view>

#include "frame_model/frame_model.h"

namespace planeframe {

// Why a model file was refused: where (a path into the document such as
// "members[12].releases.j", empty for the document as a whole) and what,
// e.g. `expected "hinge" or "rigid"`. Message() joins them as
// "members[12].releases.j: expected "hinge" or "rigid"".
struct ModelFileError {
  std::string path;
  std::string what;
  std::string Message() const;
};

// Reads a model file's text into model. Returns true, or false with the
// first fault found in error: text that is not JSON, an unknown key, a
// value of the wrong type, a number that is not finite, a duplicated or
// missing name, a reference to a node, member, section, material, case or
// combination that does not exist, a member of zero length, a load outside
// its member, a settlement of a freedom that is not fixed.
bool ReadModelFile(std::string_view text, FrameModel& model, ModelFileError& error);

// The model as a model file's text: indented, ending with a line feed,
// every number in the shortest form that reads back to the same double, so
// that ReadModelFile(WriteModelFile(m)) gives m again.
std::string WriteModelFile(const FrameModel& model);

}  // namespace planeframe
