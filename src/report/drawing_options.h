// What a front end chooses about its drawings: the language of their words
// and the unit of their forces.
#pragma once

#include "report/display_units.h"
#include "report/labels.h"

namespace planeframe {

struct DrawingOptions {
  Language language = Language::English;
  ForceUnit units = ForceUnit::TonneForce;
};

}  // namespace planeframe
