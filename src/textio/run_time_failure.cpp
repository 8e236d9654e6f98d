// Failure reporting (placeholder until the unit layer lands).
#include "textio/run_time_failure.h"

#include <cstdlib>

namespace planeframe {

void StartUp() {}
void RunTimeFailure(std::uint32_t condition, int) { std::_Exit(static_cast<int>(condition)); }
void ReportCondition(std::uint32_t condition, int, std::string_view) {
  if ((condition & SevereLevel) == SevereLevel) std::_Exit(static_cast<int>(condition));
}
void StopRun() { std::_Exit(0); }

}  // namespace planeframe
