// libFuzzer target over the whole run: each input is the bytes of
// "input.dat". The console gives one empty line (the Enter key at the
// closing prompt), as the golden cases do by default, so that a model that
// gets through the analysis ends normally.
//
// An input that begins with the byte FF carries a fault schedule in its
// first four bytes, and "input.dat" is the rest: some I/O calls of the run
// fail (memory files, textio/platform_memory.h), so that failures are
// explored together with odd models:
//   byte 1          the kind of call: open, read, write, short write, cut,
//                   close (its value modulo 6); the error: byte 1 / 6,
//                   modulo the 17 of the list below (no space, I/O error,
//                   permission denied, file too large first, then every
//                   error that sorts an open's refusal otherwise)
//   byte 2, byte 3  the first failing call of that kind: 1 + byte 2 + 256 *
//                   (byte 3 modulo 4)
//   byte 3 >> 2     how many calls in a row fail (1 to 4, modulo 4)
//   byte 3 >> 4     modulo 4: 1, the call is interrupted by a console
//                   event (control-C, control-BREAK, closing, shut-down:
//                   byte 1 / 6 modulo 4); 2, by a processor exception (one
//                   of the table's or an unknown code: byte 1 / 6 modulo
//                   21); otherwise it fails with the error
// No golden input begins with FF, so every seed runs without a fault.
//
// Beyond the sanitizers and the program's own assertions, every run must end
// the way the program promises to end:
//   - input.dat is only read;
//   - standard error holds whole lines, each beginning "velnor: ";
//   - a run that ends with status 0 has written its closing prompt last, and
//     "output.dat" holds whole CR LF records;
//   - any other status is an error or severe condition whose number is the
//     one shown on the last line of standard error;
//   - a run that a fault struck never ends with status 0, but for an open
//     refused as access denied (permission, a read-only file system, a
//     folder), which is tried again for reading;
//   - a console event ends the run with its own message and the event's
//     number as status.
// (tests/faults/fault_walk_test.cpp holds each single fault of the golden
// cases to its exact message.)
// A broken promise is reported with the run's outputs and aborts.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "run/run_in_memory.h"
#include "textio/errno_refusal.h"
#include "textio/platform.h"
#include "textio/platform_memory.h"
#include "textio/run_time_failure.h"

namespace {

namespace memory = planeframe::memory_platform;
using planeframe::memory_platform::FindFile;
using planeframe::memory_platform::StandardErrorBytes;
using planeframe::memory_platform::StandardOutputBytes;

[[noreturn]] void Broken(const char* promise, std::uint32_t status) {
  const std::string* output = FindFile("output.dat");
  std::fprintf(stderr,
               "==== broken promise: %s\nexit status 0x%08x\n---- standard error:\n%s"
               "---- console (last 2000 bytes):\n%s\n---- output.dat (%zu bytes)\n",
               promise, static_cast<unsigned>(status), StandardErrorBytes().c_str(),
               StandardOutputBytes()
                   .substr(StandardOutputBytes().size() > 2000 ? StandardOutputBytes().size() - 2000
                                                               : 0)
                   .c_str(),
               output == nullptr ? std::size_t{0} : output->size());
  std::abort();
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void CheckRunEnd(std::string_view input, std::uint32_t status, const memory::Fault& fault) {
  const std::string* inputAfter = FindFile("input.dat");
  if (inputAfter == nullptr || *inputAfter != input) Broken("input.dat was changed", status);

  std::string_view errors = StandardErrorBytes();
  std::string_view lastLine;
  for (std::string_view rest = errors; !rest.empty();) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) Broken("standard error ends inside a line", status);
    lastLine = rest.substr(0, end + 1);
    if (!lastLine.starts_with("velnor: ")) Broken("a standard error line lacks its prefix", status);
    rest.remove_prefix(end + 1);
  }

  // A console event ends the run with its own number once output.dat is
  // complete (at the closing prompt), and with 200 before.
  if (fault.consoleEvent >= 0) {
    for (const memory::CallRecord& call : memory::Calls()) {
      if (!call.failed) continue;
      if (lastLine.find("velnor: error (200): program aborting due to ") != 0 ||
          (status != static_cast<std::uint32_t>(fault.consoleEvent) && status != 200)) {
        Broken("a console event that did not end the run with its message and number", status);
      }
      return;
    }
  }
  if (status == 0) {
    for (const memory::CallRecord& call : memory::Calls()) {
      if (call.failed && !(call.kind == memory::IoCall::Open &&
                           planeframe::platform::RefusalForErrno(fault.error) ==
                               planeframe::platform::OpenRefusal::AccessDenied)) {
        Broken("a normal end after a failed I/O call", status);
      }
    }
    if (!EndsWith(StandardOutputBytes(), " Press any key to continue\r\n")) {
      Broken("a normal end without the closing prompt last", status);
    }
    const std::string* output = FindFile("output.dat");
    if (output == nullptr || output->empty() || !EndsWith(*output, "\r\n")) {
      Broken("a normal end without whole results records", status);
    }
    return;
  }
  if ((status & planeframe::ErrorLevel) == 0) Broken("a failure status below error level", status);
  const std::string number = "(" + std::to_string(status & 0xFFFFu) + "): ";
  if (lastLine.find(number) == std::string_view::npos) {
    Broken("the exit status is not the failure shown last", status);
  }
}

// The fault an input's first bytes ask for; none without the mark FF.
memory::Fault FaultOf(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] != 0xFF) return {};
  constexpr memory::IoCall Kinds[] = {memory::IoCall::Open, memory::IoCall::Read,
                                      memory::IoCall::Write, memory::IoCall::Write,
                                      memory::IoCall::Cut,  memory::IoCall::Close};
  constexpr int Errors[] = {ENOSPC, EIO,    EACCES,       EFBIG,  ENOENT, ENOTDIR,
                            EMFILE, ENFILE, EROFS,        EPERM,  EISDIR, ENXIO,
                            ENODEV, EEXIST, ENAMETOOLONG, EINVAL, ELOOP};
  const unsigned kind = data[1] % 6u;
  memory::Fault fault;
  fault.kind = Kinds[kind];
  fault.shortWrite = kind == 3;
  fault.first = 1u + data[2] + 256u * (data[3] % 4u);
  fault.error = Errors[(data[1] / 6u) % std::size(Errors)];
  fault.count = 1u + (data[3] >> 2) % 4u;
  constexpr int Events[] = {0, 1, 2, 6};
  constexpr std::uint32_t Exceptions[] = {
      planeframe::platform::AccessViolation,       planeframe::platform::DatatypeMisalignment,
      planeframe::platform::Breakpoint,            planeframe::platform::SingleStep,
      planeframe::platform::ArrayBoundsExceeded,   planeframe::platform::FloatDenormalOperand,
      planeframe::platform::FloatDivideByZero,     planeframe::platform::FloatInexactResult,
      planeframe::platform::FloatInvalidOperation, planeframe::platform::FloatOverflow,
      planeframe::platform::FloatStackCheck,       planeframe::platform::FloatUnderflow,
      planeframe::platform::IntegerDivideByZero,   planeframe::platform::IntegerOverflow,
      planeframe::platform::PrivilegedInstruction, planeframe::platform::InPageError,
      planeframe::platform::IllegalInstruction,    planeframe::platform::NoncontinuableException,
      planeframe::platform::StackOverflow,         planeframe::platform::InvalidDisposition,
      0xE06D7363u};
  switch ((data[3] >> 4) % 4u) {
    case 1:
      fault.consoleEvent = Events[(data[1] / 6u) % std::size(Events)];
      break;
    case 2:
      fault.processorException = Exceptions[(data[1] / 6u) % std::size(Exceptions)];
      break;
    default:
      break;
  }
  return fault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  planeframe::MemoryRunFiles files{std::nullopt, std::nullopt, "\n"};
  files.fault = FaultOf(data, size);
  const std::size_t skip = files.fault.first != 0 ? 4 : 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + skip, size - skip);
  files.input = input;
  const std::uint32_t status = planeframe::RunInMemory(files, planeframe::PlaneframeSteps).status;
  CheckRunEnd(input, status, files.fault);
  return 0;
}
