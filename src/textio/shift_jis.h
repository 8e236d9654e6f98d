// Shift_JIS (code page 932), the encoding of the text in legacy files, to
// UTF-8 and back: the load titles of "input.dat" shown as text, and a
// model's title written into an "input.dat". The conversion is the
// system's (iconv on POSIX, the code page functions on Windows), so each
// platform decodes what it encodes.
#pragma once

#include <string>
#include <string_view>

namespace planeframe {

// Whether b starts a two-byte character of code page 932.
bool IsShiftJisLeadByte(unsigned char b);

// The bytes less a last lead byte left without its trail (by a cut at a
// fixed length), found by walking the characters from the start: only so is
// a byte known to be a lead byte rather than the trail of the one before.
std::string_view WithoutHalfCharacter(std::string_view bytes);

// The bytes decoded from Shift_JIS into UTF-8, one character at a time. A
// byte that does not start a character of the code page, and a control
// character other than tab, becomes U+FFFD; the byte after a lead byte that
// forms no character with it is decoded afresh. The result is always valid
// UTF-8.
std::string ShiftJisToUtf8(std::string_view bytes);

// The UTF-8 text encoded into Shift_JIS in bytes. Returns false, with bytes
// unspecified, when the text is not valid UTF-8 or holds a character that
// code page 932 does not have.
bool Utf8ToShiftJis(std::string_view text, std::string& bytes);

}  // namespace planeframe
