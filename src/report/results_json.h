// results.json: the model and its results for scripts, under fixed keys
// (listed in the README).
#pragma once

#include <string>
#include <string_view>

#include "model/model_store.h"
#include "report/display_units.h"

namespace planeframe {

// The whole document, indented, ending with a line feed, from a read and
// solved model (outcome.failedPosition == 0) and its two titles decoded to
// UTF-8. Numbers are written in the shortest form that reads back to the
// same double, a zero without a sign; a value that is not finite (Infinity
// or NaN) is written as null. Nodal and member loads list the freedoms and
// members whose load is not zero, in ascending order. Forces, moments and
// the quantities made of them are given in units (tf by default, or kN),
// which the document's "units" object names; lengths in m.
std::string ResultsJson(const ModelStore& s, const SolveOutcome& outcome,
                        std::string_view firstTitle, std::string_view secondTitle,
                        std::string_view version, ForceUnit units = ForceUnit::TonneForce);

}  // namespace planeframe
