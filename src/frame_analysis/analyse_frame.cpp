#include "frame_analysis/analyse_frame.h"

namespace planeframe {

FrameResults AnalyseFrame(const FrameModel&) { return {}; }

}  // namespace planeframe
