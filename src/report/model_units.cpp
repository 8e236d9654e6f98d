/*
 * Turns a model's force and length units into the names a report prints, with the one factor its
 * forces are multiplied by, which stays 1 unless tf or kN is asked for.
 */
#include "report/model_units.h"

namespace planeframe {

std::string_view ForceUnitName(FrameForceUnit unit) {
  switch (unit) {
    case FrameForceUnit::TonneForce: return "tf";
    case FrameForceUnit::Kilonewton: return "kN";
    case FrameForceUnit::Newton: return "N";
  }
  return "tf";
}

std::string_view LengthUnitName(FrameLengthUnit unit) {
  return unit == FrameLengthUnit::Millimetre ? "mm" : "m";
}

ModelDisplayUnits DisplayUnitsOf(const FrameUnits& units, std::optional<ForceUnit> shown) {
  ModelDisplayUnits d;
  d.force = ForceUnitName(units.force);
  d.length = LengthUnitName(units.length);
  if (!shown) return d;
  const bool toKilonewtons = *shown == ForceUnit::Kilonewton;
  d.force = ForceName(*shown);
  switch (units.force) {
    case FrameForceUnit::TonneForce:
      d.forceFactor = toKilonewtons ? KilonewtonsPerTonneForce : 1.0;
      break;
    case FrameForceUnit::Kilonewton:
      d.forceFactor = toKilonewtons ? 1.0 : 1.0 / KilonewtonsPerTonneForce;
      break;
    case FrameForceUnit::Newton:
      // Newtons are first brought to kilonewtons: 9806.65 N times 1.0e-3 is 9.80665 kN, and the
      // division then gives 1 tf.
      d.forceFactor = toKilonewtons ? 1.0e-3 : 1.0e-3 / KilonewtonsPerTonneForce;
      break;
  }
  return d;
}

}  // namespace planeframe
