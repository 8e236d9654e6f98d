// A model of "input.dat" and a frame model, each into the other: every
// input.dat converts without loss (the values as planeframe read them, the
// load titles' bytes); a frame model converts back only when it says
// nothing that input.dat cannot say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame_model/frame_model.h"
#include "model/model_store.h"

namespace planeframe {

// The text of input.dat's two load titles as stored (Shift_JIS, padded with
// blanks or zero bytes, LoadTitleLength bytes each), as a frame model's
// title: each without its padding and without a two-byte character that
// the store's length cut in half, decoded into UTF-8, the two joined by
// " / " (an empty one left out).
std::string LegacyTitleText(std::string_view nodalLoadTitle, std::string_view memberLoadTitle);

// The frame model of a read "input.dat" (s as ReadModel left it): units tf
// and m, one load case, the nodal loads as assigned, each member load as a
// uniform load along global y on the member's length, sections and
// materials named after the members' A and I, and E, the load titles' bytes.
FrameModel FrameModelFromLegacy(const ModelStore& s);

// The bytes of an "input.dat" that planeframe reads as this model (CR LF
// line ends, the load titles' bytes), or, in reasons, everything the model
// says that input.dat cannot (one line each, naming the place in the model,
// e.g. "members[3].releases.j: a hinge"); bytes is then empty.
struct LegacyInput {
  std::string bytes;
  std::vector<std::string> reasons;
};
LegacyInput LegacyInputOf(const FrameModel& model);

}  // namespace planeframe
