// A section's area and second moment of area from the dimensions of its
// shape, and the moduli of the common materials: what the workbench's
// section calculator fills a member's A, I and E with.
#pragma once

#include <optional>
#include <span>

namespace planeframe {

struct SectionShapeProperties {
  double area;     // A, in the square of the dimensions' unit
  double inertia;  // I about the axis of bending in the frame's plane, in its fourth power
};

// A solid rectangle b wide and h deep (bending about the axis across b):
// A = b h, I = b h^3 / 12. None unless b and h are positive and finite.
std::optional<SectionShapeProperties> RectangleSection(double width, double depth);

// A rolled H (I) section bent about its strong axis: depth D over the
// flanges, flange width B, web thickness tw, flange thickness tf, the
// root fillets left out: A = 2 B tf + (D - 2 tf) tw,
// I = (B D^3 - (B - tw)(D - 2 tf)^3) / 12. None unless every dimension is
// positive and finite, the flanges leave a web (2 tf < D) and the web is
// no wider than the flanges (tw <= B).
std::optional<SectionShapeProperties> HSection(double depth, double flangeWidth, double webThickness,
                                               double flangeThickness);

// A material and its Young's modulus in tf/m^2, the unit of input.dat.
struct MaterialPreset {
  const char* name;  // "steel", "concrete", "timber"
  double modulus;
};

// Steel 2.1E+07 (206 kN/mm^2), normal-weight concrete 2.1E+06 (about
// 21 kN/mm^2, Fc 21 to 24), structural softwood 1.0E+06 (about
// 9.8 kN/mm^2), in this order.
std::span<const MaterialPreset> MaterialPresets();

}  // namespace planeframe
