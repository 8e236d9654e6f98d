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
// first fault found in error (model is then empty): text that is not JSON,
// a key given twice in one object, a number beyond the range of a double,
// an unknown or missing key, a value of the wrong type or out of its range,
// a duplicated or empty name, a reference to a node, member, section,
// material, case or combination that does not exist, a member of zero
// length, a load outside its member, a settlement of a freedom that is not
// fixed or settled twice, a temperature load or self-weight without the
// material's or section's data. A distance along a member beyond an end by
// no more than 1e-9 of its length is that end; a distributed load without
// "to" ends at the member's length as MeasureFrameMember forms it.
bool ReadModelFile(std::string_view text, FrameModel& model, ModelFileError& error);

// The model as a model file's text: one line per material, section, node,
// member, load, combination and envelope, defaults left out, ending with a
// line feed, every number in the shortest form that reads back to the same
// double (-0.0 kept), so that ReadModelFile(WriteModelFile(m)) gives m again,
// bit for bit, for every m that ReadModelFile can give. A value that is not
// finite is written as null (and refused when read).
std::string WriteModelFile(const FrameModel& model);

}  // namespace planeframe
