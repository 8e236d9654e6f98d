// Free-form statements (placeholder until the unit layer lands).
#include "textio/free_form_io.h"

namespace planeframe {

void WriteFreeForm(int) {}
void WriteFreeForm(int, std::string_view) {}
void ReadFreeForm(int) {}
void ReadFreeForm(int, std::span<char>) {}

}  // namespace planeframe
