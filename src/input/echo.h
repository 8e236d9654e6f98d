// Whether the readers of "input.dat" echo each record on the console right
// after its read (planeframe always does; a program that only shows the
// model reads it silently).
#pragma once

#include <initializer_list>

#include "textio/formatted_io.h"
#include "textio/units.h"

namespace planeframe {

enum class Echo : bool { Off, On };

// Writes the record on the console in the layout it was read with, from the
// values as stored, when echo is on.
inline void EchoRecord(Echo echo, const Format& format, std::initializer_list<OutputItem> items) {
  if (echo == Echo::On) WriteFormatted(ConsoleOutputUnit, format, items);
}

}  // namespace planeframe
