// One member of a solved frame on its own, for a reader who picked it out
// of a figure: its bending moment, shear, axial force and deflection along
// its length, each as a small figure (figure.h) drawn from end i on the
// left to end j on the right, with its values at both ends and its largest
// and smallest values with where they lie.
#pragma once

#include <string>
#include <vector>

#include "model/model_store.h"
#include "report/drawing_options.h"
#include "report/figure.h"
#include "report/labels.h"
#include "report/member_curves.h"

namespace planeframe {

// (An envelope's member has its largest M, V and N as Moment, Shear and
// Axial, and their smallest as the ...Smallest.)
enum class MemberQuantityId { Moment, Shear, Axial, Deflection, MomentSmallest, ShearSmallest, AxialSmallest };

// A quantity along the member: in the member table's signs (member_curves.h)
// and the display unit of options (tf or kN, tf m or kN m) for the forces;
// for the deflection, the displacement of the axis across it, positive to
// the left of i → j, in mm. The extremes of the forces are exact
// (FindMemberExtremes); those of the deflection the largest and smallest of
// MemberViewSamples + 1 equally spaced points, ends included.
struct MemberQuantity {
  MemberQuantityId id = MemberQuantityId::Moment;
  std::string name;  // its heading with its unit, in the options' language
  double atI = 0.0;
  double atJ = 0.0;
  Extreme extreme{};
  // Texts as the results file writes the member's forces (the deflection to
  // three decimals of mm): at i, at j, max, its x, min, its x.
  std::vector<std::string> texts;
  Figure figure;
};

struct MemberView {
  int member = 0;
  int nodeI = 0;
  int nodeJ = 0;
  double length = 0.0;  // m
  std::string title;    // member, nodes and length, in the options' language
  std::vector<MemberQuantity> quantities;  // M, V, N, deflection
  LabelId note = LabelId::MemberViewNote;  // how to read the figures
};

inline constexpr int MemberViewSamples = 200;

// The view of member m (1 <= m <= s.MemberCount) of a solved s. Reads the
// model, its end forces, displacements and member loads; checks nothing.
MemberView DescribeMember(const ModelStore& s, int m, const DrawingOptions& options);

// The small figure of quantity q (its name, end values, extremes and
// texts filled) along a member of length (m): the values at xs (m from end
// i, ascending, both ends included), drawn downwards where asked (else
// upwards), filled by sign in the styles given, or as a curve only.
Figure MemberQuantityFigure(const MemberQuantity& q, const std::vector<double>& xs, const std::vector<double>& values,
                            double length, bool downwards, const char* figureStyle, const char* positiveStyle,
                            const char* negativeStyle, bool curveOnly, Language language);

// A deflection in mm as the member view writes it: three decimals, no -0.000.
std::string MillimetreText(double value);

}  // namespace planeframe
