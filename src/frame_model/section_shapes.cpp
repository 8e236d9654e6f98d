/*
 * Computes area and second moment of area about the centroidal axis across the depth, for
 * rectangles and doubly symmetric H shapes without fillets.
 */
#include "frame_model/section_shapes.h"

#include <cmath>

namespace planeframe {
namespace {

// Also turns away NaN and infinity.
bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

constexpr MaterialPreset Presets[] = {
    {"steel", 2.1e7},
    {"concrete", 2.1e6},
    {"timber", 1.0e6},
};

}  // namespace

std::optional<SectionShapeProperties> RectangleSection(double width, double depth) {
  if (!Positive(width) || !Positive(depth)) return std::nullopt;
  return SectionShapeProperties{width * depth, width * depth * depth * depth / 12.0};
}

std::optional<SectionShapeProperties> HSection(double depth, double flangeWidth, double webThickness,
                                               double flangeThickness) {
  if (!Positive(depth) || !Positive(flangeWidth) || !Positive(webThickness) || !Positive(flangeThickness)) {
    return std::nullopt;
  }
  const double webDepth = depth - 2.0 * flangeThickness;
  // Flanges that just meet are refused; a web as wide as the flange passes.
  if (!(webDepth > 0.0) || webThickness > flangeWidth) return std::nullopt;
  const double area = 2.0 * flangeWidth * flangeThickness + webDepth * webThickness;
  // The enclosing rectangle less the space beside the web: depth 4, flange 2, both thicknesses 1
  // give (128 - 8) / 12 = 10.
  const double inertia =
      (flangeWidth * depth * depth * depth - (flangeWidth - webThickness) * webDepth * webDepth * webDepth) / 12.0;
  return SectionShapeProperties{area, inertia};
}

// The view stays valid, as the array is static.
std::span<const MaterialPreset> MaterialPresets() { return Presets; }

}  // namespace planeframe
