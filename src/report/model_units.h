// The units a frame model's report shows: the model's own (model file
// "units"), with its forces converted to tf or kN when the command line asks
// for them. Lengths are never converted.
#pragma once

#include <optional>
#include <string>

#include "frame_model/frame_model.h"
#include "report/display_units.h"

namespace planeframe {

struct ModelDisplayUnits {
  std::string force;         // "tf", "kN" or "N"
  std::string length;        // "m" or "mm"
  double forceFactor = 1.0;  // from the model's force unit to the one shown
  std::string Moment() const { return force + "·" + length; }
  std::string LineLoad() const { return force + "/" + length; }
  std::string Stress() const { return force + "/" + length + "²"; }
};

// The model's units, or its forces in shown (tf or kN) when given: 1 tf =
// 9.80665 kN = 9806.65 N.
ModelDisplayUnits DisplayUnitsOf(const FrameUnits& units, std::optional<ForceUnit> shown);

std::string_view ForceUnitName(FrameForceUnit unit);
std::string_view LengthUnitName(FrameLengthUnit unit);

}  // namespace planeframe
