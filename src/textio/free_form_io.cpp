// The free-form statements: one line of plain text out, one text value (or
// nothing) in.
#include "textio/free_form_io.h"

#include <algorithm>
#include <cassert>

#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {
namespace {

// Free-form lines are 80 columns; the leading blank leaves 79 for the text.
constexpr std::size_t FreeFormLineLength = 80;

// The longest text value that a free-form read accepts.
constexpr std::size_t MaxTextValue = 2049;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reading state of one statement: the current record and the position
// in it, and the value collected so far into the item.
struct ValueReader {
  int unit;
  std::span<char> item;
  std::string_view record;
  std::size_t position = 0;
  std::size_t length = 0;

  void FetchNext() {
    if (!FetchRecord(unit, record)) RunTimeFailure(Severe(EndOfFileDuringRead), unit);
    position = 0;
  }
  bool AtEnd() const { return position >= record.size(); }
  char Current() const { return record[position]; }

  void Put(char c) {
    if (length == MaxTextValue) RunTimeFailure(Severe(ListDirectedSyntaxError), unit);
    if (length < item.size()) item[length] = c;
    ++length;
  }

  // The characters after the opening mark up to the closing one; a doubled
  // mark stands for one, and the value goes on over the end of a record.
  void TakeQuoted() {
    char mark = Current();
    ++position;
    for (;;) {
      if (AtEnd()) {
        FetchNext();
        continue;
      }
      char c = Current();
      if (c == mark) {
        if (position + 1 < record.size() && record[position + 1] == mark) {
          Put(mark);
          position += 2;
          continue;
        }
        return;
      }
      Put(c);
      ++position;
    }
  }

  // The characters up to the next separator or the end of the record.
  void TakeUnquoted() {
    while (!AtEnd()) {
      char c = Current();
      if (c == ' ' || c == '\t' || c == ',' || c == '/' || c == '\0') break;
      Put(c);
      ++position;
    }
  }

  // Fills the item from the value; false when the value is null (the item
  // keeps what it held).
  bool TakeValue() {
    // Blank records and leading blanks are passed over.
    for (;;) {
      while (!AtEnd() && (Current() == ' ' || Current() == '\t')) ++position;
      if (!AtEnd()) break;
      FetchNext();
    }
    char c = Current();
    if (c == ',' || c == '/') return false;
    if (IsDigit(c)) {
      std::size_t digits = position;
      while (digits < record.size() && IsDigit(record[digits])) ++digits;
      if (digits < record.size() && record[digits] == '*') {
        // A repeat count: with a single item only what follows matters.
        position = digits + 1;
        if (AtEnd()) return false;
        c = Current();
        if (c == ' ' || c == '\t' || c == ',' || c == '/') return false;
        if (c != '\'' && c != '"') RunTimeFailure(Severe(ListDirectedSyntaxError), unit);
      }
    }
    if (c == '\'' || c == '"') {
      TakeQuoted();
    } else {
      TakeUnquoted();
    }
    return true;
  }
};

}  // namespace

void WriteFreeForm(int unit) {
  BeginStatement(unit);
  WriteRecord(unit, {});
  EndStatement(unit);
}

void WriteFreeForm(int unit, std::string_view text) {
  assert(text.size() < FreeFormLineLength);
  BeginStatement(unit);
  char line[FreeFormLineLength];
  std::size_t size = text.size() < FreeFormLineLength ? text.size() : FreeFormLineLength - 1;
  line[0] = ' ';
  std::copy_n(text.data(), size, line + 1);
  WriteRecord(unit, std::string_view(line, size + 1));
  EndStatement(unit);
}

void ReadFreeForm(int unit) {
  BeginStatement(unit);
  std::string_view record;
  if (!FetchRecord(unit, record)) RunTimeFailure(Severe(EndOfFileDuringRead), unit);
  EndStatement(unit);
}

std::size_t ReadFreeForm(int unit, std::span<char> item) {
  BeginStatement(unit);
  ValueReader reader{unit, item, {}};
  reader.FetchNext();
  std::size_t length = 0;
  if (reader.TakeValue()) {
    for (std::size_t i = reader.length; i < item.size(); ++i) item[i] = ' ';
    length = reader.length;
  }
  EndStatement(unit);
  return length;
}

}  // namespace planeframe
