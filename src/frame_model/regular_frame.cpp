/*
 * Builds a complete model of a rectangular frame from counts, spans, heights, two sections and two
 * loads. The layout is checked first, and the later steps index its lists relying on that. Nodes
 * are laid row by row from the base up, members storey by storey with columns before beams, and
 * the loads then refer to both by the numbers this order gives them. The model is assembled in a
 * local and handed over only when finished, so a rejected layout leaves the caller's model as it
 * was.
 */
#include "frame_model/regular_frame.h"

#include <cmath>
#include <cstddef>

#include "frame_model/frame_geometry.h"

namespace planeframe {
namespace {

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0.0; }

// The list's value for bay (storey) k: its own, or the one for all.
double ValueFor(const std::vector<double>& values, int k) {
  // Relies on CheckLengths having passed: a list of any size other than 1 has a value for each k.
  return values.size() == 1 ? values[0] : values[static_cast<std::size_t>(k)];
}

std::string CheckLengths(const std::vector<double>& values, int count, const char* what,
                         const char* each) {
  if (values.size() != 1 && values.size() != static_cast<std::size_t>(count)) {
    return std::string(what) + ": expected 1 or " + std::to_string(count) + " values, one for each " + each +
           ", not " + std::to_string(values.size());
  }
  for (double value : values) {
    // The test also turns away NaN and infinity, which would otherwise spread into every later
    // coordinate.
    if (!PositiveFinite(value)) return std::string(what) + ": expected positive numbers";
  }
  return {};
}

std::string CheckSection(const RegularFrameSection& section, const char* what) {
  if (section.name.empty()) return std::string(what) + ": the section needs a name";
  if (!PositiveFinite(section.area) || !PositiveFinite(section.inertia) || !PositiveFinite(section.modulus)) {
    return std::string(what) + ": A, I and E must be positive numbers";
  }
  return {};
}

std::string CheckLayout(const RegularFrameLayout& layout) {
  // The counts come first because CheckLengths converts them to an unsigned size, where a negative
  // one would become huge.
  if (layout.bays < 1 || layout.storeys < 1) return "a frame needs at least one bay and one storey";
  std::string error = CheckLengths(layout.spans, layout.bays, "spans", "bay");
  if (error.empty()) error = CheckLengths(layout.heights, layout.storeys, "heights", "storey");
  if (error.empty()) error = CheckSection(layout.column, "column");
  if (error.empty()) error = CheckSection(layout.beam, "beam");
  // Each name serves for both a section and a material, and those are referred to by name, so
  // equal names would be ambiguous.
  if (error.empty() && layout.column.name == layout.beam.name) {
    error = "beam: the beams' section needs a name other than the columns'";
  }
  if (error.empty() && !(std::isfinite(layout.beamLoad) && std::isfinite(layout.floorLoad))) {
    error = "the loads must be finite numbers";
  }
  if (error.empty() && layout.beamLoad == 0.0 && layout.floorLoad == 0.0) {
    error = "a model needs a load case: give a beam load or a floor load";
  }
  return error;
}

}  // namespace

bool RegularFrame(const RegularFrameLayout& layout, FrameModel& model, std::string& error) {
  error = CheckLayout(layout);
  if (!error.empty()) return false;
  const int lines = layout.bays + 1;
  FrameModel frame;
  frame.title = "Regular frame: " + std::to_string(layout.bays) + (layout.bays == 1 ? " bay" : " bays") + " × " +
                std::to_string(layout.storeys) + (layout.storeys == 1 ? " storey" : " storeys");
  frame.units = layout.units;
  // Sections and materials are listed in the same order, column then beam, so one index serves for
  // both. The zeros leave depth, expansion and unit weight as not given.
  frame.sections = {{layout.column.name, layout.column.area, layout.column.inertia, 0.0},
                    {layout.beam.name, layout.beam.area, layout.beam.inertia, 0.0}};
  frame.materials = {{layout.column.name, layout.column.modulus, 0.0, 0.0},
                     {layout.beam.name, layout.beam.modulus, 0.0, 0.0}};
  constexpr int ColumnSection = 0;
  constexpr int BeamSection = 1;

  frame.nodes.reserve(static_cast<std::size_t>(lines) * static_cast<std::size_t>(layout.storeys + 1));
  double y = 0.0;
  for (int level = 0; level <= layout.storeys; ++level) {
    // Heights accumulate: {4, 3} puts the levels at y = 0, 4 and 7, and a single value 4 for two
    // storeys puts them at 0, 4 and 8.
    if (level > 0) y += ValueFor(layout.heights, level - 1);
    double x = 0.0;
    for (int line = 0; line < lines; ++line) {
      if (line > 0) x += ValueFor(layout.spans, line - 1);
      FrameNode node;
      node.x = x;
      node.y = y;
      if (level == 0) {
        node.support[0].restraint = Restraint::Fixed;
        node.support[1].restraint = Restraint::Fixed;
        // With any other base the rotation stays free, which makes the column feet pinned.
        if (layout.base == RegularFrameBase::Fixed) node.support[2].restraint = Restraint::Fixed;
      }
      frame.nodes.push_back(node);
    }
  }

  auto NodeAt = [lines](int level, int line) { return level * lines + line + 1; };
  frame.members.reserve(static_cast<std::size_t>(layout.storeys) * static_cast<std::size_t>(2 * layout.bays + 1));
  std::vector<int> beams;
  for (int storey = 1; storey <= layout.storeys; ++storey) {
    for (int line = 0; line < lines; ++line) {
      // The empty braces zero the releases, and zero is Rigid, so no member has a hinge.
      frame.members.push_back({NodeAt(storey - 1, line), NodeAt(storey, line), ColumnSection, ColumnSection, {}});
    }
    for (int bay = 0; bay < layout.bays; ++bay) {
      frame.members.push_back({NodeAt(storey, bay), NodeAt(storey, bay + 1), BeamSection, BeamSection, {}});
      // The size after the push is the member's 1-based number: in one storey of 2 bays the
      // columns are 1 to 3 and the beams 4 and 5.
      beams.push_back(static_cast<int>(frame.members.size()));
    }
  }

  if (layout.beamLoad != 0.0) {
    LoadCase beamLoad{"beam load", LoadCaseKind::Dead, {}, {}, {}, {}, 0.0};
    for (int m : beams) {
      MemberLoad load;
      load.member = m;
      load.kind = MemberLoadKind::Distributed;
      load.direction = LoadDirection::GlobalY;
      // Measured from the nodes, since accumulated coordinates can differ from the given span by
      // rounding; the load then ends exactly at the member's measured length.
      load.to = MeasureFrameMember(frame, m).length;
      load.start = layout.beamLoad;
      load.end = layout.beamLoad;
      beamLoad.memberLoads.push_back(load);
    }
    frame.loadCases.push_back(std::move(beamLoad));
  }
  if (layout.floorLoad != 0.0) {
    LoadCase lateral{"lateral", LoadCaseKind::Wind, {}, {}, {}, {}, 0.0};
    for (int level = 1; level <= layout.storeys; ++level) {
      // The whole floor load acts along global x at the first column line of each level above the
      // base.
      lateral.nodalLoads.push_back({NodeAt(level, 0), layout.floorLoad, 0.0, 0.0});
    }
    frame.loadCases.push_back(std::move(lateral));
  }
  // Merging applies only when both loads were given; a lone case keeps its own name. The merged
  // case keeps the beam load's kind, Dead.
  if (layout.oneCase && frame.loadCases.size() == 2) {
    LoadCase& loads = frame.loadCases[0];
    loads.name = "loads";
    loads.nodalLoads = std::move(frame.loadCases[1].nodalLoads);
    frame.loadCases.pop_back();
  }
  model = std::move(frame);
  return true;
}

}  // namespace planeframe
