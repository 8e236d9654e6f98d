// The units the report shows forces in: the input's tf (and tf·m) by
// default, or kN (1 tf = 9.80665 kN). Lengths stay in m; the results file is
// never converted.
#pragma once

#include <string_view>

namespace planeframe {

enum class ForceUnit { TonneForce, Kilonewton };

inline constexpr double KilonewtonsPerTonneForce = 9.80665;

// The factor from tf to the unit shown.
inline double ForceFactor(ForceUnit unit) {
  return unit == ForceUnit::Kilonewton ? KilonewtonsPerTonneForce : 1.0;
}

inline std::string_view ForceName(ForceUnit unit) { return unit == ForceUnit::Kilonewton ? "kN" : "tf"; }
inline std::string_view MomentName(ForceUnit unit) {
  return unit == ForceUnit::Kilonewton ? "kN·m" : "tf·m";
}
inline std::string_view LineLoadName(ForceUnit unit) {
  return unit == ForceUnit::Kilonewton ? "kN/m" : "tf/m";
}
inline std::string_view StressName(ForceUnit unit) {
  return unit == ForceUnit::Kilonewton ? "kN/m²" : "tf/m²";
}

}  // namespace planeframe
