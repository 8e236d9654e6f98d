// The figures of a frame model (frame_model/frame_model.h) and of its
// results (frame_analysis/frame_results.h), as descriptions (figure.h) that
// PlaceLabels has placed and WriteSvg writes: the structure with its
// supports in their own axes, springs and hinges; the loads of each load
// case; for each case and combination the deformed shape, the M, V and N
// diagrams and the reactions; for each envelope its M, V and N diagrams.
//
// The diagrams follow the rules of the legacy ones (diagrams.h): each
// member is read from its left end to its right end, or upwards when
// vertical; M is drawn on the tension side and written as a magnitude, V
// positive above a member so read, N compression below with C and tension
// above with T. Values are those of the results, times the display unit's
// force factor.
#pragma once

#include <string>

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "report/diagrams.h"
#include "report/figure.h"
#include "report/frame_figures.h"
#include "report/labels.h"
#include "report/model_units.h"

namespace planeframe {

struct ModelFigureOptions {
  Language language = Language::English;
  ModelDisplayUnits units;
  // Node and member numbers on every figure, the loads, the diagrams, the
  // envelopes and the reactions too (the structure always has them), each
  // giving way to the figure's values; off in the report, for the workbench
  // reader who needs to know which member a value is on.
  bool numbers = false;
};

// The mark of a mechanism on the structure: its node and freedom (1 u,
// 2 v, 3 rotation, in the support's axes) and its message; node 0 when
// there is none.
UnstableMark MechanismMark(const FrameMechanism& mechanism);

// Members, nodes with their numbers, member numbers, supports in their own
// axes (a roller's surface at the support's angle), springs as zigzags (a
// spiral for a rotational one), moment hinges as open circles at their
// member ends (style "hinge", the member's number). A mechanism's freedom
// is marked in red with its message under the frame.
Figure DescribeModelStructure(const FrameModel& model, const UnstableMark& mark,
                              const ModelFigureOptions& options);

// Where the model's axes lie on the structure's figure (DescribeModelStructure
// draws with it): page x = originX + scale x, page y = originY - scale y, x
// and y in the model's length unit. The workbench draws its editing marks
// with it.
FigureView ModelStructureView(const FrameModel& model);

// The frame faint with its supports and hinges, and the loads of one load
// case (0-based) in red: nodal forces and moments at their nodes; point
// forces and moments at their place on the member; distributed loads as
// rows of arrows whose lengths follow the intensity, to one scale for the
// figure, over the length they cover, with a label of the intensity at
// each end (one for a uniform load); settlements as arrows with their
// value; temperature as a note on its member, self-weight as a note under
// the frame.
Figure DescribeCaseLoads(const FrameModel& model, int loadCase, const ModelFigureOptions& options);

// The smallest page distance between two parallel members side by side in
// view, so that no diagram reaches its neighbour; infinity when there is
// none. Found by asking only the pairs of members near each other; the
// plain way, every pair asked, gives the same number and is held to it.
double ParallelGap(const FrameModel& model, const FigureView& view);
double ParallelGapLiteral(const FrameModel& model, const FigureView& view);

// One diagram (DiagramId of diagrams.h) of a solved case or combination:
// the ordinates of M, V or N along every member, piece by piece (a point
// load's jump drawn as a step), with the values at the member ends and
// the interior extremes (all of them always shown, unless their texts would
// cover more than a quarter of the figure: then only the governing ones,
// and the others where there is room); or the deformed shape over the
// undeformed frame, magnified by a round factor.
Figure DescribeResultDiagram(const FrameModel& model, const FrameResult& result, DiagramId id,
                             const ModelFigureOptions& options);

// The reactions of a solved case or combination as arrows along each
// support's own axes (curved for a moment), with their magnitudes; the
// reactions that are zero, to the figure's largest, are not drawn.
Figure DescribeResultReactions(const FrameModel& model, const FrameResult& result,
                               const ModelFigureOptions& options);

// The envelope of M, V or N (id Moment, Shear or Axial) along every
// member: the largest value over the combinations filled in one tone
// ("envelope-max"), the smallest in another ("envelope-min"), each with
// its outline; each member's largest and smallest value written with the
// combination that governs it.
Figure DescribeEnvelopeDiagram(const FrameModel& model, const EnvelopeResult& envelope, DiagramId id,
                               const ModelFigureOptions& options);

// The text of a value on the figures and in the page's tables: at most
// digits significant digits, a zero without its sign.
std::string ModelNumber(double value, int digits = 4);

// The value, or 0 when it is rounding noise beside the largest value of its
// figure or table (at most 1e-10 of it): the moment at a hinge, say, comes
// out as 1e-15 rather than 0.
double WithoutNoise(double value, double largest);

}  // namespace planeframe
