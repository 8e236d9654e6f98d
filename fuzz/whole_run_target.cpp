// libFuzzer target over the whole run: each input is the bytes of
// "input.dat". The console gives one empty line (the Enter key at the
// closing prompt), as the golden cases do by default, so that a model that
// gets through the analysis ends normally.
//
// Beyond the sanitizers and the program's own assertions, every run must end
// the way the program promises to end:
//   - input.dat is only read;
//   - standard error holds whole lines, each beginning "velnor: ";
//   - a run that ends with status 0 has written its closing prompt last, and
//     "output.dat" holds whole CR LF records;
//   - any other status is an error or severe condition whose number is the
//     one shown on the last line of standard error.
// A broken promise is reported with the run's outputs and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "run/run_in_memory.h"
#include "textio/platform_memory.h"
#include "textio/run_time_failure.h"

namespace {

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

void CheckRunEnd(std::string_view input, std::uint32_t status) {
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

  if (status == 0) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint32_t status = planeframe::RunInMemory({input, std::nullopt, "\n"}, planeframe::PlaneframeSteps).status;
  CheckRunEnd(input, status);
  return 0;
}
