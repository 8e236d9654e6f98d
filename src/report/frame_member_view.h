// One member of a solved frame model on its own, as member_view.h shows a
// member of input.dat's run: its M, V, N and deflection along its length,
// from the analysis's exact diagram, with the values at both ends and its
// extremes with where they lie.
#pragma once

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "report/frame_model_figures.h"
#include "report/member_view.h"

namespace planeframe {

// The view of member m (1 <= m <= members) of a solved case or combination
// of model. The forces' extremes are the analysis's (memberExtremes); the
// values are drawn at MemberViewSamples + 1 equally spaced points and on
// both sides of every breakpoint, so that a point load's jump is a step.
// The deflection is the axis's displacement across it (v in member axes,
// positive to the left of i -> j) in mm, its extremes those of the points
// drawn. Forces in the options' display units, written with ModelNumber's
// six digits; lengths and positions in m whatever the model's length
// unit. Checks nothing.
MemberView DescribeFrameMember(const FrameModel& model, const FrameResult& result, int m,
                               const ModelFigureOptions& options);

// The same member under an envelope: along it, at the envelope's
// stations, the largest of its combinations' M, V and N (quantities
// Moment, Shear, Axial) and the smallest (MomentSmallest, ShearSmallest,
// AxialSmallest), each with its values at the ends and its own largest and
// smallest and where they lie; no deflection. Checks nothing.
MemberView DescribeEnvelopeMember(const FrameModel& model, const EnvelopeResult& envelope, int m,
                                  const ModelFigureOptions& options);

}  // namespace planeframe
