#include "report/title_text.h"

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace planeframe {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Appends the UTF-8 form of one Shift_JIS character (one byte, or a lead and
// a trail byte) and returns true, or returns false when the code page has no
// such character.
#ifdef _WIN32
bool AppendCharacter(std::string_view bytes, std::string& out) {
  wchar_t wide[2];
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), wide, 2);
  if (n <= 0) return false;
  char utf8[8];
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  if (m <= 0) return false;
  out.append(utf8, static_cast<std::size_t>(m));
  return true;
}
#else
bool AppendCharacter(std::string_view bytes, std::string& out) {
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char in[2];
  bytes.copy(in, sizeof in);
  char utf8[8];
  char* from = in;
  std::size_t fromLeft = bytes.size();
  char* to = utf8;
  std::size_t toLeft = sizeof utf8;
  if (iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1) ||
      fromLeft != 0) {
    return false;
  }
  out.append(utf8, sizeof utf8 - toLeft);
  return true;
}
#endif

}  // namespace

std::string DecodeTitle(std::string_view title) {
  while (!title.empty() && (title.back() == ' ' || title.back() == '\0')) {
    title.remove_suffix(1);
  }
  std::string text;
  std::size_t k = 0;
  while (k < title.size()) {
    const unsigned char b = static_cast<unsigned char>(title[k]);
    if (b < 0x80) {
      // ASCII needs no code page; control characters are no title text.
      if ((b < 0x20 && b != '\t') || b == 0x7F) {
        text += Replacement;
      } else {
        text += static_cast<char>(b);
      }
      k += 1;
    } else if (IsLeadByte(b) && k + 1 < title.size() &&
               AppendCharacter(title.substr(k, 2), text)) {
      k += 2;
    } else if (!IsLeadByte(b) && AppendCharacter(title.substr(k, 1), text)) {
      k += 1;
    } else {
      text += Replacement;
      k += 1;
    }
  }
  return text;
}

}  // namespace planeframe

namespace planeframe {

StoredTitle DecodeStoredTitle(std::string_view stored) {
  const bool full = !stored.empty() && stored.back() != ' ' && stored.back() != '\0';
  return DecodeStoredTitle(stored, full ? stored.size() + 1 : stored.size());
}

StoredTitle DecodeStoredTitle(std::string_view stored, std::size_t valueLength) {
  StoredTitle title;
  title.cut = valueLength > stored.size();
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
