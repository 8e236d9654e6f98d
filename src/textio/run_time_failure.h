// Failure reporting, start-up and termination. Every message on standard
// error and every end of the process goes through here.
//
// A condition value identifies a failure: its top two bits are the severity
// (both set: severe, only the upper: error, only the lower: information) and
// its low 16 bits the failure number shown in the message.
#pragma once

#include <cstdint>
#include <string_view>

namespace planeframe {

inline constexpr std::uint32_t SevereLevel = 0xC0000000u;
inline constexpr std::uint32_t ErrorLevel = 0x80000000u;
inline constexpr std::uint32_t InfoLevel = 0x40000000u;

constexpr std::uint32_t Severe(int failureNumber) {
  return SevereLevel + static_cast<std::uint32_t>(failureNumber);
}

// Failure numbers of the run-time layer.
inline constexpr int PermissionDenied = 9;
inline constexpr int CannotOverwrite = 10;
inline constexpr int EndOfFileDuringRead = 24;
inline constexpr int CloseError = 28;
inline constexpr int FileNotFound = 29;
inline constexpr int OpenFailure = 30;
inline constexpr int ErrorDuringWrite = 38;
inline constexpr int ErrorDuringRead = 39;
inline constexpr int InsufficientMemory = 41;
inline constexpr int NoSuchDevice = 42;
inline constexpr int FileNameError = 43;
inline constexpr int WriteToReadOnly = 47;
inline constexpr int ListDirectedSyntaxError = 59;
inline constexpr int InputConversionError = 64;
inline constexpr int ConsoleInterrupt = 200;

// Passed as the unit of a failure that names no unit.
inline constexpr int NoUnit = 0;

// Installs the guard against processor exceptions and the console interrupt
// handler, then clears and masks every floating-point exception. A console
// event ends the run with exit status ConsoleInterrupt (200), the number of
// its message, until SetConsoleEventStatus says otherwise.
void StartUp();

// Passed to SetConsoleEventStatus: the event's own number (0 for
// control-C, 1 control-BREAK, 2 the console closed, 6 any other) is the
// exit status.
inline constexpr int EventNumberStatus = -1;

// The exit status of a console event from now on. Status 0 means complete
// results, so the status stays 200 as long as a run's results are not
// complete; planeframe takes the event numbers once "output.dat" is
// complete, for its closing prompt, where they always were the status.
void SetConsoleEventStatus(int status);

// Reports the failure of the message table for the condition value; for a
// unit, the message ends with ", unit %d, file %s". A saved system error of
// the unit is shown first, on a line of its own. A severe condition closes
// all units and ends the process with the condition value as exit status.
[[noreturn]] void RunTimeFailure(std::uint32_t condition, int unit);

// The same reporting path with a text of the caller's own in place of the
// table's, for conditions that the message table does not hold. A severe
// condition ends the run; any other level returns after the message.
void ReportCondition(std::uint32_t condition, int unit, std::string_view text);

// The normal end of the run: closes all units, exit status 0. A console
// event held back until then (platform::HoldConsoleEvents) ends the run
// instead, with its own message and status.
[[noreturn]] void StopRun();

}  // namespace planeframe
