/*
 * Turns one solved member into a set of small page figures with their labelled numbers: bending
 * moment, shear force, axial force and deflection across the axis. DescribeMember samples the
 * member at evenly spaced positions, converts the values to display units and stores name, end
 * values, extremes and texts in each MemberQuantity. Only then is the figure drawn, because
 * QuantityFigure reads those stored fields as well as the samples. MemberQuantityFigure gives
 * callers with samples of their own the same drawing path. Page y grows downwards, so a positive
 * offset from the axis lies below it.
 */
#include "report/member_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/member_geometry.h"
#include "report/label_placement.h"
#include "report/labels.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// The page units of each small figure: the member's axis from AxisStart to
// AxisEnd at mid-height, room on the left and right for the end values.
constexpr double ViewWidth = 600.0;
constexpr double ViewHeight = 120.0;
constexpr double AxisStart = 80.0;
constexpr double AxisEnd = 520.0;
constexpr double AxisY = ViewHeight / 2.0;
// The largest sampled ordinate reaches page y 22 or 98 around the axis at 60, which leaves 22
// units at either edge for the label of an extreme.
constexpr double MaxOrdinate = 38.0;

}  // namespace

// Three decimals without a negative zero: -0.0004 would print as "-0.000" and becomes "0.000".
// Values that are not finite are left to ShortNumber.
std::string MillimetreText(double value) {
  if (!std::isfinite(value)) return ShortNumber(value);
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", value == 0.0 ? 0.0 : value);
  return std::string(text) == "-0.000" ? "0.000" : text;
}

namespace {

// values[k] belongs to xs[k], so both vectors must have the same length; QuantityFigure indexes
// one by the size of the other.
struct Sampled {
  std::vector<double> xs;
  std::vector<double> values;
};

// A label that keeps the place given it.
FigureLabel PlacedLabel(std::string text, LabelKind kind, Point at, double value) {
  FigureLabel label;
  label.kind = kind;
  label.text = std::move(text);
  // Measured from label.text, since the parameter has already been moved from.
  label.width = LabelTextWidth(label.text);
  label.height = LabelHeight;
  // Keeps the whole text at least 2 units inside the view: a label 40 wide has its centre held
  // between 22 and 578. Only x is limited. std::clamp needs ordered bounds, so the width may be at
  // most 596.
  label.at = {std::clamp(at.x, label.width / 2.0 + 2.0, ViewWidth - label.width / 2.0 - 2.0), at.y};
  label.anchor = label.target = label.at;
  label.value = value;
  label.style = "value";
  label.shown = true;
  return label;
}

// The figure of one quantity: the axis, the values drawn off it (down
// where downwards says so), filled by their sign with the styles given,
// its end values and its interior extremes.
Figure QuantityFigure(const MemberQuantity& q, const Sampled& sampled, double length, bool downwards,
                      const char* figureStyle, const char* positiveStyle, const char* negativeStyle,
                      bool curveOnly, Language language) {
  Figure f;
  f.width = ViewWidth;
  f.height = ViewHeight;
  f.title = q.name;
  f.style = figureStyle;
  double largest = 0.0;
  for (double v : sampled.values) {
    if (std::isfinite(v)) largest = std::max(largest, std::abs(v));
  }
  // Scaled by the samples' own peak: with a largest value of 20 the scale is 1.9, so a value of 10
  // lies 19 units off the axis, at y 79 downwards or 41 upwards. When all samples are zero the
  // curve stays on the axis.
  const double scale = largest > 0.0 ? MaxOrdinate / largest : 0.0;
  const double sign = downwards ? 1.0 : -1.0;
  auto pageX = [&](double x) { return AxisStart + (length > 0.0 ? x / length : 0.0) * (AxisEnd - AxisStart); };
  auto pageY = [&](double v) { return AxisY + sign * scale * (std::isfinite(v) ? v : 0.0); };
  f.shapes.push_back({ShapeKind::Line, {{AxisStart, AxisY}, {AxisEnd, AxisY}}, curveOnly ? "undeformed" : "axis"});
  std::vector<Point> curve;
  for (std::size_t k = 0; k < sampled.xs.size(); ++k) curve.push_back({pageX(sampled.xs[k]), pageY(sampled.values[k])});
  if (curveOnly) {
    f.shapes.push_back({ShapeKind::Line, curve, "deformed"});
  } else {
    // One filled area for each run of one sign, closed on the axis where
    // the value crosses it.
    std::vector<Point> run;
    // Zero means that the run has met no signed value yet. Leading zeros therefore join the first
    // run that gets a sign, and a run of zeros alone adds no area.
    int runSign = 0;
    auto close = [&]() {
      if (run.size() >= 2 && runSign != 0) {
        std::vector<Point> area = run;
        area.push_back({run.back().x, AxisY});
        area.push_back({run.front().x, AxisY});
        f.shapes.push_back({ShapeKind::Area, std::move(area), runSign > 0 ? positiveStyle : negativeStyle});
      }
      run.clear();
    };
    for (std::size_t k = 0; k < curve.size(); ++k) {
      const double v = sampled.values[k];
      const int s = v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
      if (s != 0 && runSign != 0 && s != runSign && k > 0) {
        const double a = sampled.values[k - 1];
        // Linear interpolation between neighbours of opposite sign: from 6 to -2 the axis is
        // crossed at t = 6 / 8 = 0.75. If the previous sample is exactly zero, t is 0 and the
        // crossing is that sample's own point.
        const double t = a / (a - v);
        const Point cross{curve[k - 1].x + t * (curve[k].x - curve[k - 1].x), AxisY};
        run.push_back(cross);
        // Must come before runSign is updated, because the finished area takes its style from the
        // old sign. It also empties the run, so the crossing is added again to start the next one.
        close();
        run.push_back(cross);
      }
      if (s != 0) runSign = s;
      run.push_back(curve[k]);
    }
    close();
    f.shapes.push_back({ShapeKind::Line, curve, "outline"});
  }
  // The text ends 10 units left of the axis: at a width of 40 its centre is at 50 and its right
  // edge at 70. Above a width of 68 the limit in PlacedLabel moves it towards the axis.
  f.labels.push_back(PlacedLabel(q.texts[0], LabelKind::EndValue,
                                 {AxisStart - 10.0 - LabelTextWidth(q.texts[0]) / 2.0, AxisY}, q.atI));
  f.labels.push_back(PlacedLabel(q.texts[1], LabelKind::EndValue,
                                 {AxisEnd + 10.0 + LabelTextWidth(q.texts[1]) / 2.0, AxisY}, q.atJ));
  // Interior extremes, each marked on the curve with its value and x.
  const struct {
    // The strings refer into q.texts, whose order is end i, end j, maximum, its position, minimum,
    // its position.
    double value, x;
    const std::string& text;
    const std::string& at;
  } extremes[] = {{q.extreme.max, q.extreme.xMax, q.texts[2], q.texts[3]},
                  {q.extreme.min, q.extreme.xMin, q.texts[4], q.texts[5]}};
  for (const auto& e : extremes) {
    // An extreme at an end, or one that reads the same as an end value after rounding, would only
    // repeat a label already placed.
    if (!(e.x > 0.0 && e.x < length) || e.text == q.texts[0] || e.text == q.texts[1]) continue;
    const Point p{pageX(e.x), pageY(e.value)};
    f.shapes.push_back({ShapeKind::Circle, {p}, "extreme", 0, 2.5});
    // Puts the label on the side of the point away from the axis, and below for a point on the
    // axis.
    const double out = pageY(e.value) >= AxisY ? 1.0 : -1.0;
    f.labels.push_back(PlacedLabel(Fill(Label(LabelId::AtFromStart, language), {e.text, e.at}), LabelKind::InteriorExtreme,
                                   {p.x, p.y + out * (4.0 + LabelHeight / 2.0)}, e.value));
  }
  return f;
}

}  // namespace

// Expects q with its name, six texts, end values and extremes already filled, in the same units as
// values.
Figure MemberQuantityFigure(const MemberQuantity& q, const std::vector<double>& xs, const std::vector<double>& values,
                            double length, bool downwards, const char* figureStyle, const char* positiveStyle,
                            const char* negativeStyle, bool curveOnly, Language language) {
  return QuantityFigure(q, Sampled{xs, values}, length, downwards, figureStyle, positiveStyle, negativeStyle,
                        curveOnly, language);
}

MemberView DescribeMember(const ModelStore& s, int m, const DrawingOptions& options) {
  const Language language = options.language;
  const MemberGeometry g = MeasureMember(s, m);
  MemberView view;
  view.member = m;
  view.nodeI = s.MemberNodes(1, m);
  view.nodeJ = s.MemberNodes(2, m);
  view.length = g.length;
  view.title = Fill(Label(LabelId::MemberViewTitle, language), {std::to_string(m), std::to_string(view.nodeI),
                                                                  std::to_string(view.nodeJ), ShortNumber(g.length, 6)});
  const double factor = ForceFactor(options.units);
  std::vector<double> xs;
  for (int k = 0; k <= MemberViewSamples; ++k) {
    // The last position is the length itself, not a rounded product, so that SectionForcesAt and
    // DeflectionAt take their x >= L branch and return the exact values of end j.
    xs.push_back(k == MemberViewSamples ? g.length : g.length * k / MemberViewSamples);
  }
  std::vector<SectionForces> forces;
  for (double x : xs) forces.push_back(SectionForcesAt(s, m, x));
  // Found from the end forces and the load, not from the samples, so a moment's vertex between two
  // samples keeps its true value and position.
  const MemberExtremes extremes = FindMemberExtremes(s, m);
  const std::string moment(MomentName(options.units));
  const std::string force(ForceName(options.units));

  // The forces, one entry each: drawn downwards (M on the tension side,
  // N's compression below) or upwards (V), filled by sign in these styles.
  const struct {
    MemberQuantityId id;
    LabelId name;
    const std::string& unit;
    // Selects which of N, V and M the loop below reads from the shared samples.
    double SectionForces::*part;
    const Extreme& extreme;
    const FieldDescriptor& field;
    bool downwards;
    const char* figureStyle;
    const char* positiveStyle;
    const char* negativeStyle;
  } entries[] = {
      {MemberQuantityId::Moment, LabelId::BendingMoment, moment, &SectionForces::M, extremes.M, MomentField, true,
       "diagram diagram-M member-view", "moment", "moment"},
      {MemberQuantityId::Shear, LabelId::ShearForce, force, &SectionForces::V, extremes.V, ForceField, false,
       "diagram diagram-V member-view", "positive", "negative"},
      {MemberQuantityId::Axial, LabelId::AxialForce, force, &SectionForces::N, extremes.N, ForceField, true,
       "diagram diagram-N member-view", "compression", "tension"},
  };
  for (const auto& entry : entries) {
    MemberQuantity& q = view.quantities.emplace_back();
    q.id = entry.id;
    q.name = std::string(Label(entry.name, language)) + " (" + entry.unit + ")";
    Sampled sampled{xs, {}};
    for (const SectionForces& f : forces) sampled.values.push_back(factor * (f.*entry.part));
    q.atI = sampled.values.front();
    q.atJ = sampled.values.back();
    const Extreme& e = entry.extreme;
    // Only the values are converted; the positions stay lengths. Maximum and minimum keep their
    // roles because the factor is taken to be positive.
    q.extreme = {factor * e.max, e.xMax, factor * e.min, e.xMin};
    q.texts = {FieldText(entry.field, q.atI), FieldText(entry.field, q.atJ), FieldText(entry.field, q.extreme.max),
               FieldText(PositionField, q.extreme.xMax), FieldText(entry.field, q.extreme.min),
               FieldText(PositionField, q.extreme.xMin)};
    q.figure = QuantityFigure(q, sampled, g.length, entry.downwards, entry.figureStyle, entry.positiveStyle,
                              entry.negativeStyle, false, language);
  }
  {
    MemberQuantity& q = view.quantities.emplace_back();
    q.id = MemberQuantityId::Deflection;
    q.name = Label(LabelId::MemberViewDeflection, language);
    // Across the axis: the global displacement onto the unit vector to the
    // left of i → j.
    const double c = g.length > 0.0 ? g.dx / g.length : 1.0;
    const double sn = g.length > 0.0 ? g.dy / g.length : 0.0;
    Sampled sampled{xs, {}};
    for (double x : xs) {
      const Deflection d = DeflectionAt(s, m, x);
      // Metres to millimetres, positive to the left of i → j. For a member pointing straight up (c
      // = 0, sn = 1), a movement of 0.002 along global x gives -2.
      sampled.values.push_back(1000.0 * (-sn * d.u + c * d.v));
    }
    q.atI = sampled.values.front();
    q.atJ = sampled.values.back();
    // Unlike the forces, the deflection takes its extremes from the samples, so their positions
    // fall on sample points. The strict comparisons below keep the first of equal values.
    q.extreme = {q.atI, 0.0, q.atI, 0.0};
    for (std::size_t k = 1; k < xs.size(); ++k) {
      const double v = sampled.values[k];
      if (v > q.extreme.max) q.extreme.max = v, q.extreme.xMax = xs[k];
      if (v < q.extreme.min) q.extreme.min = v, q.extreme.xMin = xs[k];
    }
    q.texts = {MillimetreText(q.atI), MillimetreText(q.atJ), MillimetreText(q.extreme.max),
               FieldText(PositionField, q.extreme.xMax), MillimetreText(q.extreme.min),
               FieldText(PositionField, q.extreme.xMin)};
    // The sign styles are empty because a figure with only a curve draws no filled areas.
    q.figure = QuantityFigure(q, sampled, g.length, false, "diagram diagram-D member-view", "", "", true, language);
  }
  return view;
}

}  // namespace planeframe
