// planeframe: linear static analysis of plane rigid frames by the direct
// stiffness method. Reads "input.dat", echoes it on the console, writes the
// results to "output.dat" and waits for one line of console input.
#include "model/model_store.h"
#include "run/run_model.h"
#include "textio/run_time_failure.h"

int main() {
  planeframe::StartUp();
  planeframe::RunModel(planeframe::Model, planeframe::PlaneframeSteps);
  planeframe::StopRun();
}
