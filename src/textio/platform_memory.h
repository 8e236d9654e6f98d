// The operating-system services of textio/platform.h on memory, for running
// planeframe many times in one process (the in-process fuzzing harness and
// its check against the golden cases). Built only into those programs, in
// place of platform_posix.cpp.
//
// Files live in a table of named byte strings under one made-up current
// directory; standard input is a byte string given beforehand, standard
// output and standard error are collected. Opens, reads, writes, cuts and
// closes succeed unless a fault is armed for them: then the chosen call
// fails with the chosen system error (a full disk, an I/O error, ...), as a
// real file system would refuse it, or is interrupted by a console event or
// a processor exception, handed to the handler that StartUp registered as
// if it had arrived right then. Every call is logged, so that a harness can
// walk a fault over each call of a run. The end of the process throws
// ProcessEnd, which the harness catches where it started the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planeframe::memory_platform {

// Thrown by platform::EndProcess in place of ending the process.
struct ProcessEnd {
  std::uint32_t status;
};

// The calls of the platform that can be made to fail.
enum class IoCall { Open, Read, Write, Cut, Close };
inline constexpr int IoCallKinds = 5;

// A fault: calls number first to first + count - 1 of the kind (counted
// from 1 since the reset, the console's reads and writes among them) fail
// with error. A failing write with shortWrite first puts the first half of
// its bytes, as a disk that fills up in the middle of a write. first 0: no
// fault.
struct Fault {
  IoCall kind = IoCall::Open;
  unsigned first = 0;
  unsigned count = 1;
  int error = 0;
  bool shortWrite = false;
  // In place of the error: the console event (numbered as in platform.h;
  // -1: none) or the processor exception code (0: none) that interrupts
  // the call.
  int consoleEvent = -1;
  std::uint32_t processorException = 0;
};

// Where a call went: a file of the table, or a console stream.
inline constexpr int StandardInputFile = -1;
inline constexpr int StandardOutputFile = -2;

// One call made since the reset, in order.
struct CallRecord {
  IoCall kind;
  int file;     // index of the file, StandardInputFile or StandardOutputFile
  bool failed;  // the armed fault struck it
};

// The directory that relative file names are resolved against (default
// "/planeframe").
void SetCurrentDirectory(std::string_view directory);

// Forgets every file and handle, empties the console and standard error,
// the log of calls and disarms the fault, keeping the capacity of the byte
// strings for the next run.
void ResetFiles();

// Arms the fault for the calls from now on, until the next reset.
void ArmFault(const Fault& fault);

// The calls since the reset, and the full path of the file a call went to
// ("" for the console streams).
const std::vector<CallRecord>& Calls();
std::string_view CallFileName(int file);

// Puts a file with these bytes under name (relative to the current
// directory, or a full path).
void SetFile(std::string_view name, std::string_view bytes);

// The bytes of the file under name, or nullptr when there is none.
const std::string* FindFile(std::string_view name);

// What standard input delivers; after it, end of file.
void SetStandardInput(std::string_view bytes);

// Everything written to standard output and standard error since the reset.
const std::string& StandardOutputBytes();
const std::string& StandardErrorBytes();

}  // namespace planeframe::memory_platform
