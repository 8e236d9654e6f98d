// Formatted statements (placeholder until the unit layer lands).
#include "textio/formatted_io.h"

namespace planeframe {

void WriteFormatted(int, const Format&, std::initializer_list<OutputItem>) {}
void ReadFormatted(int, const Format&, std::initializer_list<InputItem>) {}

}  // namespace planeframe
