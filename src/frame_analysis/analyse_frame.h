// The analysis of a frame model: the stiffness matrix assembled sparse in a
// fill-reducing order of the nodes (approximate minimum degree) and
// factored once (Eigen's sparse LDL^T), every load case solved with that
// one factorisation, the combinations formed from the solved cases by
// superposition, never solved again, and the envelopes taken over the
// combinations. The README's "The analysis of a frame model" tells how.
#pragma once

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// Solves a model that ReadModelFile accepted (every reference valid, every
// member of positive length). A mechanism (a missing support, a node on no
// member, releases that let a part turn freely) is returned in
// results.mechanism, named by the last freedom, in the nodes' order, that
// moves in the first mechanism the factorisation meets
// (factor_frame_stiffness.h), and nothing else is filled.
FrameResults AnalyseFrame(const FrameModel& model);

// Frees what is held along the members: every case's and combination's
// diagrams and every envelope's stations, which take most of a large
// frame's results and which results.json does not hold. Everything else
// (per node, the end forces, the extremes along each member) stays. The
// memory is given back to the system where the C library can.
void ReleaseMemberDiagrams(FrameResults& results);

}  // namespace planeframe
