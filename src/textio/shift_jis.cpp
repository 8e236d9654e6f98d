#include "textio/shift_jis.h"

#include <algorithm>
#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace planeframe {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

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
#elif defined(__EMSCRIPTEN__)
// The C library of WebAssembly builds has no code page 932 (its iconv knows
// only JIS Shift_JIS, which reads 0x8160 and others as other characters);
// the host's decoder of the Encoding Standard's shift_jis, which is code
// page 932, is used instead. Writes the character's UTF-8 bytes and returns
// their count, or 0 when the bytes form no one character.
EM_JS(int, DecodeCodePage932, (const char* bytes, int size, char* utf8, int room), {
  if (!Module.codePage932) Module.codePage932 = new TextDecoder('shift_jis', { fatal: true });
  var text;
  try {
    text = Module.codePage932.decode(HEAPU8.slice(bytes, bytes + size));
  } catch (e) {
    return 0;
  }
  if (text.length === 0 || text.length > 2 || text.codePointAt(0) < 0x80) return 0;
  return stringToUTF8(text, utf8, room);
});

bool AppendCharacter(std::string_view bytes, std::string& out) {
  char utf8[8];
  const int n = DecodeCodePage932(bytes.data(), static_cast<int>(bytes.size()), utf8, sizeof utf8);
  if (n <= 0) return false;
  out.append(utf8, static_cast<std::size_t>(n));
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

bool IsShiftJisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string_view WithoutHalfCharacter(std::string_view bytes) {
  std::size_t k = 0;
  while (k < bytes.size()) {
    const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(bytes[k]));
    if (lead && k + 1 == bytes.size()) return bytes.substr(0, k);
    k += lead ? 2 : 1;
  }
  return bytes;
}

std::string ShiftJisToUtf8(std::string_view bytes) {
  std::string text;
  std::size_t k = 0;
  while (k < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[k]);
    if (b < 0x80) {
      // ASCII needs no code page; control characters are no text.
      if ((b < 0x20 && b != '\t') || b == 0x7F) {
        text += Replacement;
      } else {
        text += static_cast<char>(b);
      }
      k += 1;
    } else if (IsShiftJisLeadByte(b) && k + 1 < bytes.size() &&
               AppendCharacter(bytes.substr(k, 2), text)) {
      k += 2;
    } else if (!IsShiftJisLeadByte(b) && AppendCharacter(bytes.substr(k, 1), text)) {
      k += 1;
    } else {
      text += Replacement;
      k += 1;
    }
  }
  return text;
}

#ifdef _WIN32
bool Utf8ToShiftJis(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), n);
  BOOL defaulted = FALSE;
  const int m = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, nullptr,
                                    &defaulted);
  if (m <= 0 || defaulted) return false;
  bytes.resize(static_cast<std::size_t>(m));
  WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), n, bytes.data(), m, nullptr, &defaulted);
  return !defaulted;
}
#else
bool Utf8ToShiftJis(std::string_view text, std::string& bytes) {
  // ASCII is its own Shift_JIS (code page 932 keeps 0x00-0x7F as they are):
  // such text needs no converter, which the WebAssembly build's C library
  // does not have.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    bytes.assign(text);
    return true;
  }
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  bytes.clear();
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string in(text);
  char* from = in.data();
  std::size_t fromLeft = in.size();
  // Two bytes of Shift_JIS at most for every byte of UTF-8.
  bytes.resize(2 * in.size() + 4);
  char* to = bytes.data();
  std::size_t toLeft = bytes.size();
  if (iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1) ||
      fromLeft != 0) {
    return false;
  }
  bytes.resize(bytes.size() - toLeft);
  return true;
}
#endif

}  // namespace planeframe
