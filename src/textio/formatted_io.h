// Fixed-width field input and output: records cut into fields by column, in
// the format notation of the file layouts ("2F10.3,4X,3I2"). Each format of
// the program is written once, below, and shared by the reader of a record
// and by the writer of its echo.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace planeframe {

// One descriptor of a format: nX, rIw, rFw.d, rDw.d or rAw.
struct FieldDescriptor {
  char kind;   // 'X', 'I', 'F', 'D' or 'A'
  int repeat;  // number of fields (for X: 1)
  int width;   // columns of one field (for X: columns skipped)
  int digits;  // d of Fw.d and Dw.d
};

struct Format {
  FieldDescriptor descriptors[8];
  int count;
};

// Parses the format notation at compile time; a malformed text does not
// compile.
consteval Format ParseFormat(std::string_view text) {
  Format format{};
  std::size_t i = 0;
  auto number = [&]() {
    int value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i++] - '0');
      any = true;
    }
    return any ? value : -1;
  };
  while (i < text.size()) {
    if (format.count == 8) throw "too many descriptors";
    FieldDescriptor d{};
    int lead = number();
    if (i >= text.size()) throw "descriptor kind missing";
    d.kind = text[i++];
    if (d.kind == 'X') {
      if (lead < 1) throw "nX needs n";
      d.repeat = 1;
      d.width = lead;
    } else if (d.kind == 'I' || d.kind == 'F' || d.kind == 'D' || d.kind == 'A') {
      d.repeat = lead < 0 ? 1 : lead;
      d.width = number();
      if (d.width < 1) throw "width missing";
      if (d.kind == 'F' || d.kind == 'D') {
        if (i >= text.size() || text[i++] != '.') throw "digits missing";
        d.digits = number();
        if (d.digits < 0) throw "digits missing";
      }
    } else {
      throw "unknown descriptor";
    }
    format.descriptors[format.count++] = d;
    if (i < text.size() && text[i++] != ',') throw "comma expected";
  }
  return format;
}

// The formats of the program.
inline constexpr Format CountFormat = ParseFormat("I10");
inline constexpr Format NodeFormat = ParseFormat("2F10.3,4X,3I2");
inline constexpr Format MemberFormat = ParseFormat("2I5,3D10.3");
inline constexpr Format NodalLoadFormat = ParseFormat("I5,I5,D10.3");
inline constexpr Format MemberLoadFormat = ParseFormat("I5,D15.3");
inline constexpr Format DisplacementRowFormat = ParseFormat("6X,I2,3F12.8");
inline constexpr Format ReactionRowFormat = ParseFormat("6X,I2,3F12.4");
inline constexpr Format MemberHeaderFormat = ParseFormat("1X,A8,1X,4A8,2A9");
inline constexpr Format MemberRowFormat = ParseFormat("1X,I8,1X,4F8.2,2F9.2");

// An item of an output statement: an integer, a real or a text.
struct OutputItem {
  enum Kind { Integer, Real, Text } kind;
  std::int32_t integer = 0;
  double real = 0.0;
  std::string_view text;

  OutputItem(std::int32_t value) : kind(Integer), integer(value) {}
  OutputItem(double value) : kind(Real), real(value) {}
  OutputItem(std::string_view value) : kind(Text), text(value) {}
};

// An item of an input statement: where an integer or a real is stored.
struct InputItem {
  std::int32_t* integer = nullptr;
  double* real = nullptr;

  InputItem(std::int32_t& target) : integer(&target) {}
  InputItem(double& target) : real(&target) {}
};

// Writes one record to the unit: the fields of the format rendered from the
// items in order, columns 1 through the last field written, then CR LF. A
// value too wide for its field fills it with asterisks.
void WriteFormatted(int unit, const Format& format, std::initializer_list<OutputItem> items);

// Reads the next record of the unit and stores one value per data field of
// the format into the items, in order. Blanks inside numeric fields are
// ignored, missing columns read as blanks, a comma ends a field early. No
// record left ends the run with failure 24, a field that cannot be converted
// with failure 64 (items before it are assigned).
void ReadFormatted(int unit, const Format& format, std::initializer_list<InputItem> items);

// The field rules, exposed for their tests.

// Renders one I, F, D or A field of descriptor d into out[0..d.width).
void RenderField(const FieldDescriptor& d, const OutputItem& item, char* out);

// Builds a whole record into out (room for at least 256 bytes) and returns
// its length, without the line terminator.
int RenderRecord(const Format& format, std::span<const OutputItem> items, char* out);

// Converts the text of an integer field; false when it breaks the rules.
bool ConvertIntegerField(std::string_view field, std::int32_t& value);

// Converts the text of an F or D field with d implied decimals; false when it
// breaks the rules. Every value read is finite: the words NaN and Infinity
// are refused like any other letters, since no frame can be analysed with
// them and they would only come out as misleading results.
bool ConvertRealField(std::string_view field, int digits, double& value);

// Cuts a record into the fields of the format and converts them into the
// items, in order. Returns false at the first field that cannot be
// converted; the items before it are assigned, the rest are untouched.
bool ConvertRecord(const Format& format, std::string_view record, std::span<const InputItem> items);

}  // namespace planeframe
