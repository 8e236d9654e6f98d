/*
 * Zeroes the static state that successive runs in one process share.
 */
#include "run/reset_run.h"

#include <cstring>

#include "model/model_store.h"
#include "textio/platform.h"
#include "textio/units.h"

namespace planeframe {

SolveWorkspace RunWorkspace;

void ResetRun() {
  // Zeroing by bytes requires both types to stay trivially copyable.
  std::memset(&Model, 0, sizeof Model);
  std::memset(&RunWorkspace, 0, sizeof RunWorkspace);
  ResetUnits();
  platform::MaskFloatingPointExceptions();
}

}  // namespace planeframe
