// Rendering of I, F, D and A fields (placeholder until the field rules land).
#include <cstring>

#include "textio/formatted_io.h"

namespace planeframe {

void RenderField(const FieldDescriptor& d, const OutputItem&, char* out) {
  std::memset(out, '?', static_cast<std::size_t>(d.width));
}

int RenderRecord(const Format&, std::span<const OutputItem>, char*) { return 0; }

}  // namespace planeframe
