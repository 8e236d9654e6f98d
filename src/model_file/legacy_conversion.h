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

// The frame model of a read "input.dat" (s as ReadModel left it; nothing is
// checked): units tf and m; the nodes with their restraints (fixed or
// free); one section per distinct pair of MemberArea and MemberInertia and
// one material per distinct MemberModulus, equal to the bit, in the order
// the members first use them, named "S1", "S2", ... and "E1", "E2", ...;
// one load case "input.dat" (kind other) holding, for each node, the
// NodalLoads of its freedoms when any of them is not +0.0 to the bit, and
// each member load in MemberLoadOrder as a uniform load along global y over
// the member's whole length (to = its length as MeasureFrameMember forms
// it); the title from the load titles (LegacyTitleText) and their stored
// bytes in legacy.
FrameModel FrameModelFromLegacy(const ModelStore& s);

// The bytes of an "input.dat" (CR LF line ends) that planeframe reads as
// this model: every number in a text that ConvertRealField reads back to the
// same double, the nodal loads of a node added up, in the order of nodes and
// freedoms, the member loads in the model's order; the load titles are the
// legacy bytes while LegacyTitleText of them is still the title, otherwise
// the title in Shift_JIS, split at a " / " into the two titles or all of it
// in the first. Or, in reasons, everything the model says that input.dat
// cannot, one line each naming the place in the model ("members[3].releases.j:
// a hinge"); bytes is then empty.
struct LegacyInput {
  std::string bytes;
  std::vector<std::string> reasons;
};
LegacyInput LegacyInputOf(const FrameModel& model);

}  // namespace planeframe
