// planeframe-report --convert SRC DST: an input.dat into a model file, or a
// model file into an input.dat. SRC is a model file when its first
// character (after a UTF-8 byte order mark and blanks) is "{", which no
// input.dat that planeframe reads can begin with; anything else is read as
// an input.dat, under its own name, by planeframe's own silent reading.
#pragma once

#include <string>

namespace planeframe {

// The exit statuses of a conversion, beside planeframe's own for an
// input.dat that it refuses (24, 59, 64, 101 to 108, ...).
inline constexpr int ConvertFileStatus = 2;        // SRC unreadable or a folder, DST is SRC, DST not written
inline constexpr int ConvertModelRefusedStatus = 3;  // SRC is a model file that the reader refuses
inline constexpr int ConvertCannotSayStatus = 4;     // DST's format cannot say what SRC says

// Replaces the file name of the current directory with bytes as a whole
// (never seen half-written), or ends the program with a message that names
// the file as folder/name, folder as the user gave it (empty: the current
// directory), with status ConvertFileStatus.
using WriteWholeFile = void (*)(const std::string& folder, const char* name, const std::string& bytes);

// Reads source, converts it and has write put the result in place of
// target; prints "planeframe-report: wrote DST (...)" and ends the program
// with status 0. Every failure ends it with its message on standard error
// ("planeframe-report: ..." or planeframe's own) and its status, target
// untouched. Changes the current directory.
[[noreturn]] void ConvertFiles(const std::string& source, const std::string& target, WriteWholeFile write);

}  // namespace planeframe
