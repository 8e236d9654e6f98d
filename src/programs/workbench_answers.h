// The workbench's JSON answers that its input.dat run (workbench.cpp) and
// its model file (workbench_model.cpp) give alike, so that the page reads
// one shape from either.
#pragma once

#include <string>
#include <vector>

#include "report/labels.h"
#include "report/member_view.h"
#include "report/serviceability.h"

namespace planeframe {

// A member's view: {"member", "nodes": [i, j], "length", "title", "note",
// "columns": the table's headings, "quantities": [{"id": "M"|"V"|"N"|"D",
// "name", "atI", "atJ", "max", "xMax", "min", "xMin", "texts": the six
// values as written, "svg"}]}, in language's words.
std::string MemberViewAnswer(const MemberView& view, Language language);

// Storey drifts as the report's summary tables them: {"heading", "note",
// "columns", "storeys": [{"bottom", "top", "levels", "angle" (rad),
// "angleText", "member"}]}, the storeys from the lowest.
std::string StoreyDriftsAnswer(const std::vector<StoreyDrift>& drifts, Language language);

}  // namespace planeframe
