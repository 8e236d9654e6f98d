// The formatted statements: a record fetched and cut into fields, or fields
// rendered and written as one record. The field rules live in
// field_input.cpp and field_output.cpp.
#include "textio/formatted_io.h"

#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {

void WriteFormatted(int unit, const Format& format, std::initializer_list<OutputItem> items) {
  BeginStatement(unit);
  char record[256];
  int length = RenderRecord(format, std::span<const OutputItem>(items.begin(), items.size()), record);
  WriteRecord(unit, std::string_view(record, static_cast<std::size_t>(length)));
  EndStatement(unit);
}

void ReadFormatted(int unit, const Format& format, std::initializer_list<InputItem> items) {
  BeginStatement(unit);
  std::string_view record;
  if (!FetchRecord(unit, record)) RunTimeFailure(Severe(EndOfFileDuringRead), unit);
  if (!ConvertRecord(format, record, std::span<const InputItem>(items.begin(), items.size()))) {
    RunTimeFailure(Severe(InputConversionError), unit);
  }
  EndStatement(unit);
}

}  // namespace planeframe
