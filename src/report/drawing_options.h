// What a front end chooses about its drawings: the language of their words,
// the unit of their forces and how many values they write.
#pragma once

#include "report/display_units.h"
#include "report/labels.h"

namespace planeframe {

// Selective: the values a checker looks for (at supports, load points,
// crowns, corners and joints of three members or more, the peaks along a
// run of members, one value where a run continues straight through a
// joint) and every 5th or 10th number where nodes crowd. Every: each
// member's both end values and every number.
enum class LabelChoice { Selective, Every };

struct DrawingOptions {
  Language language = Language::English;
  ForceUnit units = ForceUnit::TonneForce;
  LabelChoice labels = LabelChoice::Selective;
  // Node and member numbers on every figure, the diagrams and the reactions
  // too (the workbench's switch, for reading a figure on its own); the
  // report keeps them on the structure and the numbering figure.
  bool numbers = false;
};

}  // namespace planeframe
