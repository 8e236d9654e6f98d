// An envelope: the largest and smallest of every result over chosen
// combinations, each with the combination that gives it.
#pragma once

#include <vector>

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// Intervals of equal length between the evenly spaced stations of a member.
inline constexpr int EnvelopeIntervals = 10;

// Fills result for envelope over combinations (the model's combinations,
// solved): per node the displacements and reactions; per member the
// stations (x = 0, every breakpoint of any combination's diagram inside the
// member twice, the value just before it and the value from it on, the
// points k L / EnvelopeIntervals not already among them, and x = L) with N,
// V and M there, and the extremes along the member (the largest of the
// combinations' largest, and so on). Of equal values the combination
// listed first in the envelope governs. Checks nothing.
void FormEnvelope(const Envelope& envelope, const std::vector<FrameResult>& combinations,
                  EnvelopeResult& result);

}  // namespace planeframe
