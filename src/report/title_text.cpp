#include "report/title_text.h"

#include <cstddef>

#include "textio/shift_jis.h"

namespace planeframe {
namespace {

bool IsLeadByte(unsigned char b) { return IsShiftJisLeadByte(b); }

}  // namespace

std::string DecodeTitle(std::string_view title) {
  while (!title.empty() && (title.back() == ' ' || title.back() == '\0')) {
    title.remove_suffix(1);
  }
  return ShiftJisToUtf8(title);
}

}  // namespace planeframe

namespace planeframe {

StoredTitle DecodeStoredTitle(std::string_view stored) {
  StoredTitle title;
  title.cut = !stored.empty() && stored.back() != ' ' && stored.back() != '\0';
  if (title.cut) {
    // Walk the characters from the start: only so is a byte known to be a
    // lead byte rather than the trail of the one before.
    std::size_t k = 0;
    while (k < stored.size()) {
      const unsigned char b = static_cast<unsigned char>(stored[k]);
      if (IsLeadByte(b) && k + 1 == stored.size()) {
        stored.remove_suffix(1);
        break;
      }
      k += IsLeadByte(b) ? 2 : 1;
    }
  }
  title.text = DecodeTitle(stored);
  return title;
}

}  // namespace planeframe
