// results.json of a frame model: what the results are of (the model's
// title, units, size, cases, combinations and envelopes), and for every
// load case and combination the tables of the legacy results.json
// (displacements, reactions, member end forces, member extremes, under the
// same keys), and for every envelope the largest and smallest of each with
// the combination that governs: per node, and along every member its
// extremes, not its values station by station (those would make a large
// frame's file several times larger). The keys are listed in the README.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "report/model_units.h"

namespace planeframe {

// The whole document, ending with a line feed, from a model and its results
// (no mechanism): indented, but each row of a table (a node's
// displacements, a member's end forces) on one line. Numbers as in
// results_json.h: the shortest form that reads back to the same double, a
// zero without its sign, null for a value that is not finite. Forces and moments in units (the model's
// own unless converted); the "model" object names the model's own units.
std::string FrameResultsJson(const FrameModel& model, const FrameResults& results,
                             std::string_view version, const ModelDisplayUnits& units);

// At least the length of FrameResultsJson's document, every number at its
// longest and every name escaped at six bytes a byte: the memory reserved
// for it up front, so that a large frame's text is never copied as it grows
// (the copy would double the memory it takes). Reserved memory that is
// never written costs nothing.
std::size_t FrameResultsJsonSizeBound(const FrameModel& model, const FrameResults& results,
                                      std::string_view version);

}  // namespace planeframe
