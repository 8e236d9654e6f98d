// Conversion of I, F and D fields (placeholder until the field rules land).
#include "textio/formatted_io.h"

namespace planeframe {

bool ConvertIntegerField(std::string_view, std::int32_t& value) {
  value = 0;
  return true;
}

bool ConvertRealField(std::string_view, int, double& value) {
  value = 0.0;
  return true;
}

bool ConvertRecord(const Format&, std::string_view, std::span<const InputItem>) { return true; }

}  // namespace planeframe
