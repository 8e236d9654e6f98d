// Failure reporting, start-up and termination.
//
// The message path allocates nothing and uses no buffered stream, so that
// the console event handler and the processor-exception guard, which may
// interrupt the run anywhere, can take it as well.
#include "textio/run_time_failure.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "textio/platform.h"
#include "textio/units.h"

namespace planeframe {
namespace {

struct MessageEntry {
  int number;
  const char* text;
  bool namesUnit;  // followed by ", unit %d, file %s"
};

constexpr MessageEntry MessageTable[] = {
    {PermissionDenied, "permission to access file denied", true},
    {CannotOverwrite, "cannot overwrite existing file", true},
    {EndOfFileDuringRead, "end-of-file during read", true},
    {CloseError, "CLOSE error", true},
    {FileNotFound, "file not found", true},
    {OpenFailure, "open failure", true},
    {ErrorDuringWrite, "error during write", true},
    {ErrorDuringRead, "error during read", true},
    {InsufficientMemory, "insufficient virtual memory", false},
    {NoSuchDevice, "no such device", true},
    {FileNameError, "file name specification error", true},
    {WriteToReadOnly, "write to READONLY file", true},
    {ListDirectedSyntaxError, "list-directed I/O syntax error", true},
    {InputConversionError, "input conversion error", true},
};

struct ExceptionEntry {
  std::uint32_t code;
  int number;
  const char* text;
};

constexpr ExceptionEntry ExceptionTable[] = {
    {platform::AccessViolation, 157, "Program Exception - access violation"},
    {platform::DatatypeMisalignment, 158, "Program Exception - datatype misalignment"},
    {platform::Breakpoint, 159, "Program Exception - breakpoint"},
    {platform::SingleStep, 160, "Program Exception - single step"},
    {platform::ArrayBoundsExceeded, 161, "Program Exception - array bounds exceeded"},
    {platform::FloatDenormalOperand, 162, "Program Exception - denormal floating-point operand"},
    {platform::FloatStackCheck, 163, "Program Exception - floating stack check"},
    {platform::IntegerDivideByZero, 164, "Program Exception - integer divide by zero"},
    {platform::IntegerOverflow, 165, "Program Exception - integer overflow"},
    {platform::PrivilegedInstruction, 166, "Program Exception - privileged instruction"},
    {platform::InPageError, 167, "Program Exception - in page error"},
    {platform::IllegalInstruction, 168, "Program Exception - illegal instruction"},
    {platform::NoncontinuableException, 169, "Program Exception - noncontinuable exception"},
    {platform::StackOverflow, 170, "Program Exception - stack overflow"},
    {platform::InvalidDisposition, 171, "Program Exception - invalid disposition"},
};
constexpr int OtherException = 172;

// A line under construction in a fixed buffer; what does not fit is cut.
struct Line {
  char bytes[6144];
  std::size_t size = 0;

  void Add(std::string_view text) {
    std::size_t n = text.size() < sizeof bytes - size ? text.size() : sizeof bytes - size;
    std::copy_n(text.data(), n, bytes + size);
    size += n;
  }
  void AddNumber(unsigned long value, unsigned base) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0);
    while (n > 0) Add(std::string_view(&digits[--n], 1));
  }
  void Write() const { platform::WriteStandardError(bytes, size); }
};

std::string_view SeverityPrefix(std::uint32_t condition) {
  if ((condition & SevereLevel) == SevereLevel) return "velnor: severe";
  if ((condition & SevereLevel) == ErrorLevel) return "velnor: error";
  return "velnor: info";
}

bool IsSevere(std::uint32_t condition) { return (condition & SevereLevel) == SevereLevel; }

// Writes the system's text for the unit's saved error, if any, on a line of
// its own, then the message line.
void WriteMessage(std::uint32_t condition, int unit, std::string_view text, bool namesUnit) {
  if (unit != NoUnit) {
    if (int error = TakeSavedError(unit); error != 0) {
      Line system;
      system.Add("velnor: ");
      system.size += platform::SystemErrorText(error, system.bytes + system.size,
                                               sizeof system.bytes - system.size);
      system.Write();
    }
  }
  Line line;
  line.Add(SeverityPrefix(condition));
  line.Add(" (");
  line.AddNumber(condition & 0xFFFFu, 10);
  line.Add("): ");
  line.Add(text);
  if (namesUnit) {
    line.Add(", unit ");
    if (unit < 0) line.Add("-");
    line.AddNumber(static_cast<unsigned long>(unit < 0 ? -static_cast<long>(unit) : unit), 10);
    line.Add(", file ");
    line.Add(UnitFileName(unit));
  }
  line.Add("\n");
  line.Write();
}

// The end of the run after a severe condition: the statement that met it is
// over, every unit is closed, and the condition value is the exit status.
[[noreturn]] void EndSevere(std::uint32_t condition, int unit) {
  if (unit != NoUnit) EndStatement(unit);
  CloseAllUnits();
  platform::EndProcess(condition);
}

[[noreturn]] void OnProcessorException(std::uint32_t code) {
  for (const ExceptionEntry& entry : ExceptionTable) {
    if (entry.code == code) {
      WriteMessage(Severe(entry.number), NoUnit, entry.text, false);
      EndSevere(Severe(entry.number), NoUnit);
    }
  }
  Line text;
  unsigned long low = code & 0xFFFFu;
  text.Add("Program Exception - exception code = 0x");
  text.AddNumber(low, 16);
  text.Add(" (");
  text.AddNumber(low, 10);
  text.Add(")");
  WriteMessage(Severe(OtherException), NoUnit, std::string_view(text.bytes, text.size), false);
  EndSevere(Severe(OtherException), NoUnit);
}

// The exit status of a console event, or EventNumberStatus.
std::atomic<int> ConsoleEventStatus{ConsoleInterrupt};

[[noreturn]] void OnConsoleEvent(int event) {
  std::string_view name = "unknown";
  if (event == platform::ControlCEvent) name = "control-C";
  if (event == platform::ControlBreakEvent) name = "control-BREAK";
  if (event == platform::CloseEvent) name = "menu-CLOSE";
  Line text;
  text.Add("program aborting due to ");
  text.Add(name);
  text.Add(" event");
  WriteMessage(ErrorLevel + ConsoleInterrupt, NoUnit, std::string_view(text.bytes, text.size),
               false);
  // A statement that the event interrupted keeps its unit; the others are
  // closed.
  CloseAllUnits();
  const int status = ConsoleEventStatus.load();
  platform::EndProcess(static_cast<std::uint32_t>(status == EventNumberStatus ? event : status));
}

}  // namespace

void StartUp() {
  ConsoleEventStatus.store(ConsoleInterrupt);
  platform::InstallExceptionGuard(OnProcessorException);
  platform::InstallConsoleEventHandler(OnConsoleEvent);
  platform::MaskFloatingPointExceptions();
}

void RunTimeFailure(std::uint32_t condition, int unit) {
  std::string_view text = "unexpected condition";
  bool namesUnit = unit != NoUnit;
  for (const MessageEntry& entry : MessageTable) {
    if (static_cast<std::uint32_t>(entry.number) == (condition & 0xFFFFu)) {
      text = entry.text;
      namesUnit = entry.namesUnit;
    }
  }
  WriteMessage(condition, unit, text, namesUnit);
  // Every failure of a statement ends the run, whatever its level.
  EndSevere(condition, unit);
}

void ReportCondition(std::uint32_t condition, int unit, std::string_view text) {
  WriteMessage(condition, unit, text, unit != NoUnit);
  if (IsSevere(condition)) EndSevere(condition, unit);
}

void SetConsoleEventStatus(int status) { ConsoleEventStatus.store(status); }

void StopRun() {
  platform::ReleaseConsoleEvents();
  CloseAllUnits();
  platform::EndProcess(0);
}

}  // namespace planeframe
