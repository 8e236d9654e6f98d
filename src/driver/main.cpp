// planeframe: linear static analysis of plane rigid frames.
#include "textio/run_time_failure.h"

int main() {
  planeframe::StartUp();
  planeframe::StopRun();
}
