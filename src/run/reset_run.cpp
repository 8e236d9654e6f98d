#include "run/reset_run.h"

#include <cstring>

#include "model/model_store.h"
#include "textio/platform.h"
#include "textio/units.h"

namespace planeframe {

void ResetRun() {
  std::memset(&Model, 0, sizeof Model);
  ResetUnits();
  platform::MaskFloatingPointExceptions();
}

}  // namespace planeframe
