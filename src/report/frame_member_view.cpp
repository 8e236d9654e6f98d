/*
 * Turns one member of a solved frame into a MemberView: a title, the length in metres and, per
 * quantity, the end values, the extremes with their positions, their texts and a figure. One
 * function samples the member's diagram for a single result and adds the deflection; the other
 * reads stations already computed for an envelope and gives a largest and a smallest curve for
 * each force. Both scale forces by options.units.forceFactor, clear rounding noise and hand the
 * finished quantity to MemberQuantityFigure, so its values and extremes must be set before the
 * figure is made.
 */
#include "report/frame_member_view.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "frame_analysis/member_diagram.h"
#include "report/labels.h"
#include "report/text_format.h"

namespace planeframe {

// Member and node numbers count from 1, the vectors from 0: m = 3 reads model.members[2] and the
// diagram and extremes at the same index. Nothing here checks the range, so m must be a number of
// the model's own members and the result must belong to this model.
MemberView DescribeFrameMember(const FrameModel& model, const FrameResult& result, int m,
                               const ModelFigureOptions& options) {
  const Language language = options.language;
  const auto k = static_cast<std::size_t>(m - 1);
  const FrameMember& member = model.members[k];
  const FrameNode& a = model.nodes[static_cast<std::size_t>(member.i - 1)];
  const FrameNode& b = model.nodes[static_cast<std::size_t>(member.j - 1)];
  const MemberDiagram& diagram = result.memberDiagrams[k];
  const MemberExtremeValues& extremes = result.memberExtremes[k];
  // Positions are shown in m, deflections in mm.
  const double metres = model.units.length == FrameLengthUnit::Millimetre ? 0.001 : 1.0;
  // Stays in the model's length unit, because the diagram is evaluated in it; only what is shown
  // is multiplied by metres. A member of 6000 in a millimetre model keeps length 6000 here and
  // gets view.length 6.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  MemberView view;
  view.member = m;
  view.nodeI = member.i;
  view.nodeJ = member.j;
  view.length = metres * length;
  view.title = Fill(Label(LabelId::MemberViewTitle, language), {std::to_string(m), std::to_string(member.i),
                                                                  std::to_string(member.j), ShortNumber(view.length, 6)});
  // The stations: equally spaced, and each interior breakpoint from both
  // sides (first the value just before it).
  const std::vector<double> breaks = DiagramBreakpoints(diagram);
  std::vector<double> xs;
  std::vector<bool> before;
  // Starts at 1, and the loop below stops short of the last entry, so the first and last
  // breakpoints never give a pair of stations.
  std::size_t next = 1;
  for (int s = 0; s <= MemberViewSamples; ++s) {
    // The last station takes length itself, since the product and quotient could round to a value
    // slightly off the member's end.
    const double x = s == MemberViewSamples ? length : length * s / MemberViewSamples;
    for (; next + 1 < breaks.size() && breaks[next] <= x; ++next) {
      // A breakpoint at or beyond an end has no two sides within the member; it is passed over
      // while next still advances.
      if (!(breaks[next] > 0.0 && breaks[next] < length)) continue;
      xs.push_back(breaks[next]), before.push_back(true);
      xs.push_back(breaks[next]), before.push_back(false);
    }
    // An equal station that falls exactly on a breakpoint is already there as a pair. With a
    // breakpoint at 3 and a station at 3, xs holds 3 twice, before and after the jump, and not a
    // third time.
    if (!xs.empty() && xs.back() == x) continue;
    xs.push_back(x), before.push_back(false);
  }
  std::vector<SectionValues> forces;
  for (std::size_t s = 0; s < xs.size(); ++s) {
    // At a jump, such as the shear under a point load, the two stations share x but take the
    // values of either side, so the figure can show the step.
    forces.push_back(before[s] ? SectionValuesBefore(diagram, xs[s]) : SectionValuesAt(diagram, xs[s]));
  }
  std::vector<double> shownXs;
  for (double x : xs) shownXs.push_back(metres * x);
  const double factor = options.units.forceFactor;
  const std::string moment = options.units.Moment();
  const std::string& force = options.units.force;

  // The forces, one entry each, drawn and filled as the input.dat member's.
  const struct {
    MemberQuantityId id;
    LabelId name;
    // A reference to the local moment or force string, which must therefore outlive the table.
    const std::string& unit;
    double SectionValues::*part;
    const ValueExtreme& extreme;
    bool downwards;
    const char* figureStyle;
    const char* positiveStyle;
    const char* negativeStyle;
  } entries[] = {
      {MemberQuantityId::Moment, LabelId::BendingMoment, moment, &SectionValues::M, extremes.M, true,
       "diagram diagram-M member-view", "moment", "moment"},
      {MemberQuantityId::Shear, LabelId::ShearForce, force, &SectionValues::V, extremes.V, false,
       "diagram diagram-V member-view", "positive", "negative"},
      {MemberQuantityId::Axial, LabelId::AxialForce, force, &SectionValues::N, extremes.N, true,
       "diagram diagram-N member-view", "compression", "tension"},
  };
  for (const auto& entry : entries) {
    MemberQuantity& q = view.quantities.emplace_back();
    q.id = entry.id;
    q.name = std::string(Label(entry.name, language)) + " (" + entry.unit + ")";
    std::vector<double> values;
    double largest = 0.0;
    for (const SectionValues& f : forces) {
      values.push_back(factor * (f.*entry.part));
      // An infinite value must stay out of largest, or it would become the measure against which
      // WithoutNoise judges all the others.
      if (std::isfinite(values.back())) largest = std::max(largest, std::abs(values.back()));
    }
    // Rounding noise beside the member's largest value is 0: the moment
    // at a hinge comes out as 1e-15.
    for (double& v : values) v = WithoutNoise(v, largest);
    const ValueExtreme& e = entry.extreme;
    q.atI = values.front();
    q.atJ = values.back();
    // The extremes come from the result, not from the stations, so a peak between two stations is
    // still reported. They pass through the same scaling and noise limit as the drawn values,
    // which keeps texts and figure consistent.
    q.extreme = {WithoutNoise(factor * e.max, largest), metres * e.xMax, WithoutNoise(factor * e.min, largest),
                 metres * e.xMin};
    q.texts = {ModelNumber(q.atI, 6),         ModelNumber(q.atJ, 6),
               ModelNumber(q.extreme.max, 6), ShortNumber(q.extreme.xMax, 6),
               ModelNumber(q.extreme.min, 6), ShortNumber(q.extreme.xMin, 6)};
    q.figure = MemberQuantityFigure(q, shownXs, values, view.length, entry.downwards, entry.figureStyle,
                                    entry.positiveStyle, entry.negativeStyle, false, language);
  }
  {
    MemberQuantity& q = view.quantities.emplace_back();
    q.id = MemberQuantityId::Deflection;
    q.name = Label(LabelId::MemberViewDeflection, language);
    std::vector<double> values;
    // Model length to millimetres: the factor is 1 for a millimetre model and 1000 for metres,
    // where 0.002 becomes 2. Both stations of a breakpoint get the same deflection, as no side is
    // chosen here.
    for (double x : xs) values.push_back(1000.0 * metres * AxisDisplacementAt(diagram, x).v);
    q.atI = values.front();
    q.atJ = values.back();
    // Unlike the forces, the deflection's extremes are searched among the stations, starting from
    // end i. The strict comparisons keep the first of equal values.
    q.extreme = {q.atI, 0.0, q.atI, 0.0};
    for (std::size_t s = 1; s < values.size(); ++s) {
      if (values[s] > q.extreme.max) q.extreme.max = values[s], q.extreme.xMax = shownXs[s];
      if (values[s] < q.extreme.min) q.extreme.min = values[s], q.extreme.xMin = shownXs[s];
    }
    q.texts = {MillimetreText(q.atI),         MillimetreText(q.atJ),
               MillimetreText(q.extreme.max), ShortNumber(q.extreme.xMax, 6),
               MillimetreText(q.extreme.min), ShortNumber(q.extreme.xMin, 6)};
    q.figure = MemberQuantityFigure(q, shownXs, values, view.length, false, "diagram diagram-D member-view", "", "",
                                    true, language);
  }
  return view;
}

// Draws the envelope at its own stations without adding any, and gives no deflection. The member
// needs at least one station, because the first and last values are read unconditionally; m counts
// from 1 as above.
MemberView DescribeEnvelopeMember(const FrameModel& model, const EnvelopeResult& envelope, int m,
                                  const ModelFigureOptions& options) {
  const Language language = options.language;
  const auto k = static_cast<std::size_t>(m - 1);
  const FrameMember& member = model.members[k];
  const FrameNode& a = model.nodes[static_cast<std::size_t>(member.i - 1)];
  const FrameNode& b = model.nodes[static_cast<std::size_t>(member.j - 1)];
  const std::span<const EnvelopeStation> stations = envelope.memberStations[k];
  const double metres = model.units.length == FrameLengthUnit::Millimetre ? 0.001 : 1.0;
  MemberView view;
  view.member = m;
  view.nodeI = member.i;
  view.nodeJ = member.j;
  view.length = metres * std::hypot(b.x - a.x, b.y - a.y);
  view.title = Fill(Label(LabelId::MemberViewTitle, language), {std::to_string(m), std::to_string(member.i),
                                                                  std::to_string(member.j), ShortNumber(view.length, 6)});
  view.note = LabelId::MemberViewEnvelopeNote;
  std::vector<double> xs;
  for (const EnvelopeStation& s : stations) xs.push_back(metres * s.x);
  const double factor = options.units.forceFactor;
  const std::string moment = options.units.Moment();
  const std::string& force = options.units.force;
  const struct {
    MemberQuantityId largestId, smallestId;
    LabelId name;
    const std::string& unit;
    EnvelopeValue EnvelopeStation::*part;
    bool downwards;
    const char* figureStyle;
    const char* positiveStyle;
    const char* negativeStyle;
  } entries[] = {
      {MemberQuantityId::Moment, MemberQuantityId::MomentSmallest, LabelId::BendingMoment, moment,
       &EnvelopeStation::M, true, "diagram diagram-M member-view", "moment", "moment"},
      {MemberQuantityId::Shear, MemberQuantityId::ShearSmallest, LabelId::ShearForce, force, &EnvelopeStation::V,
       false, "diagram diagram-V member-view", "positive", "negative"},
      {MemberQuantityId::Axial, MemberQuantityId::AxialSmallest, LabelId::AxialForce, force, &EnvelopeStation::N,
       true, "diagram diagram-N member-view", "compression", "tension"},
  };
  for (const auto& entry : entries) {
    // The largest curve precedes the smallest for each force, so the quantities come in pairs:
    // moment, shear, then axial.
    for (const bool largest : {true, false}) {
      MemberQuantity& q = view.quantities.emplace_back();
      q.id = largest ? entry.largestId : entry.smallestId;
      q.name = Fill(Label(largest ? LabelId::MemberViewLargest : LabelId::MemberViewSmallest, language),
                    {std::string(Label(entry.name, language)), entry.unit});
      std::vector<double> values;
      // Measured for each curve separately, so the noise limit of the smallest values does not
      // depend on the largest ones.
      double biggest = 0.0;
      for (const EnvelopeStation& s : stations) {
        const EnvelopeValue& v = s.*entry.part;
        values.push_back(factor * (largest ? v.max : v.min));
        if (std::isfinite(values.back())) biggest = std::max(biggest, std::abs(values.back()));
      }
      for (double& v : values) v = WithoutNoise(v, biggest);
      q.atI = values.front();
      q.atJ = values.back();
      // These are the extremes along this one curve. If the largest values are 5, 12 and 8 at 0, 3
      // and 6 m, max is 12 at 3 and min is 5 at 0, which is the lowest of the maxima and not the
      // envelope's minimum.
      q.extreme = {q.atI, xs.front(), q.atI, xs.front()};
      for (std::size_t s = 1; s < values.size(); ++s) {
        if (values[s] > q.extreme.max) q.extreme.max = values[s], q.extreme.xMax = xs[s];
        if (values[s] < q.extreme.min) q.extreme.min = values[s], q.extreme.xMin = xs[s];
      }
      q.texts = {ModelNumber(q.atI, 6),         ModelNumber(q.atJ, 6),
                 ModelNumber(q.extreme.max, 6), ShortNumber(q.extreme.xMax, 6),
                 ModelNumber(q.extreme.min, 6), ShortNumber(q.extreme.xMin, 6)};
      q.figure = MemberQuantityFigure(q, xs, values, view.length, entry.downwards, entry.figureStyle,
                                      entry.positiveStyle, entry.negativeStyle, false, language);
    }
  }
  return view;
}

}  // namespace planeframe
