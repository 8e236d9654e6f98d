#include "model_file/legacy_conversion.h"

namespace planeframe {

FrameModel FrameModelFromLegacy(const ModelStore&) { return {}; }

LegacyInput LegacyInputOf(const FrameModel&) { return {}; }

}  // namespace planeframe
