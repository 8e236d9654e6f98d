// The operating-system services of the unit layer on memory; see
// textio/platform_memory.h. Handles 0 and 1 are standard input and output,
// files take handles from 3 upwards.
#include "textio/platform_memory.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cstring>
#include <vector>

#include "textio/errno_refusal.h"
#include "textio/platform.h"

namespace planeframe::memory_platform {
namespace {

// Stands in for the operating system with tables in memory: one holds the contents of files by
// full path, the other ties each handle to a file and a position in it. Opens, reads, writes, cuts
// and closes first pass through one check that counts and logs the call and decides whether the
// armed fault strikes. A harness resets the state first, since the reset also drops input and
// fault, then sets files, input and fault, runs the program and inspects what was collected.
// Everything is plain global state without locks, so runs must not overlap in time.
struct File {
  std::string path;
  std::string bytes;
  bool exists = false;
};

// Refers to its file by index because Files may move its elements when it grows. Each open has a
// position of its own, so two handles on one file advance separately.
struct OpenFile {
  std::size_t file = 0;  // index into Files
  std::size_t position = 0;
  bool open = false;
};

constexpr platform::FileHandle FirstFileHandle = 3;

std::string CurrentDirectory = "/planeframe";
std::vector<File> Files;
std::vector<OpenFile> Handles;
std::string InputBytes;
std::size_t InputPosition = 0;
std::string OutputBytes;
std::string ErrorBytes;
Fault ArmedFault;
void (*ConsoleEventHandler)(int) = nullptr;
void (*ExceptionHandler)(std::uint32_t) = nullptr;
bool EventsHeld = false;
// -1 means none, because 0 is control-C.
int KeptEvent = -1;  // a console event that came while events were held
unsigned CallCounts[IoCallKinds] = {};
std::vector<CallRecord> CallLog;

// Nothing is normalised: "input.dat" becomes "/planeframe/input.dat" under the default directory,
// while "./input.dat" names a different entry.
std::string FullPath(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  std::string path = CurrentDirectory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// The file under the full path, made (not yet existing) when there is none.
std::size_t FileAt(std::string_view path) {
  for (std::size_t i = 0; i < Files.size(); ++i) {
    if (Files[i].path == path) return i;
  }
  // Appending keeps earlier indices valid, but may invalidate references and pointers to elements
  // of Files.
  Files.push_back(File{std::string(path), std::string(), false});
  return Files.size() - 1;
}

// Handle 3 is Handles[0]. Slots are not reused before a reset, so a closed handle cannot reach a
// file opened later. The pointer holds only until the next open, which may move Handles.
OpenFile* Opened(platform::FileHandle handle) {
  if (handle < FirstFileHandle) return nullptr;
  std::size_t index = static_cast<std::size_t>(handle - FirstFileHandle);
  return index < Handles.size() && Handles[index].open ? &Handles[index] : nullptr;
}

// Finds the file of a closed handle too, so that the log can still name it. A handle that was
// never given out yields -3, which is neither a file nor a console stream.
int FileOf(platform::FileHandle handle) {
  if (handle == 0) return StandardInputFile;
  if (handle == 1) return StandardOutputFile;
  if (handle < FirstFileHandle) return StandardOutputFile - 1;
  std::size_t index = static_cast<std::size_t>(handle - FirstFileHandle);
  return index < Handles.size() ? static_cast<int>(Handles[index].file) : StandardOutputFile - 1;
}

// Counts and logs a call; true, with error filled, when the armed fault
// strikes it. A fault that interrupts the call hands its event or exception
// to the registered handler, which ends the run and does not return.
bool Strikes(IoCall kind, int file, int& error) {
  unsigned number = ++CallCounts[static_cast<int>(kind)];
  // With first 3 and count 2, calls 3 and 4 strike (differences 0 and 1) and call 5 does not.
  // Testing number against first beforehand keeps the unsigned difference from wrapping, and a
  // huge count cannot overflow a sum.
  bool strikes = ArmedFault.first != 0 && ArmedFault.kind == kind &&
                 number >= ArmedFault.first && number - ArmedFault.first < ArmedFault.count;
  // Logged before a handler is called, since the handler leaves this function for good.
  CallLog.push_back(CallRecord{kind, file, strikes});
  if (!strikes) return false;
  if (ArmedFault.consoleEvent >= 0 && EventsHeld) {
    // Kept for the release; the call itself goes on as if nothing came.
    if (KeptEvent < 0) KeptEvent = ArmedFault.consoleEvent;
    return false;
  }
  // Without a registered handler the call fails with the fault's error instead.
  if (ArmedFault.consoleEvent >= 0 && ConsoleEventHandler != nullptr) {
    ConsoleEventHandler(ArmedFault.consoleEvent);
  }
  if (ArmedFault.processorException != 0 && ExceptionHandler != nullptr) {
    ExceptionHandler(ArmedFault.processorException);
  }
  error = ArmedFault.error;
  return true;
}

}  // namespace

void SetCurrentDirectory(std::string_view directory) { CurrentDirectory = directory; }

// Paths stay in Files, so a path keeps its index from run to run. The current directory and the
// registered handlers stay as well.
void ResetFiles() {
  for (File& f : Files) {
    f.bytes.clear();
    f.exists = false;
  }
  Handles.clear();
  InputBytes.clear();
  InputPosition = 0;
  OutputBytes.clear();
  ErrorBytes.clear();
  ArmedFault = Fault{};
  EventsHeld = false;
  KeptEvent = -1;
  for (unsigned& count : CallCounts) count = 0;
  CallLog.clear();
}

void ArmFault(const Fault& fault) { ArmedFault = fault; }

const std::vector<CallRecord>& Calls() { return CallLog; }

std::string_view CallFileName(int file) {
  if (file < 0 || static_cast<std::size_t>(file) >= Files.size()) return "";
  return Files[static_cast<std::size_t>(file)].path;
}

void SetFile(std::string_view name, std::string_view bytes) {
  File& f = Files[FileAt(FullPath(name))];
  f.bytes.assign(bytes.data(), bytes.size());
  f.exists = true;
}

// Skips entries that only hold a path, left by a reset or a refused open. The pointer may dangle
// once a new path is added to Files.
const std::string* FindFile(std::string_view name) {
  std::string path = FullPath(name);
  for (const File& f : Files) {
    if (f.path == path && f.exists) return &f.bytes;
  }
  return nullptr;
}

void SetStandardInput(std::string_view bytes) {
  InputBytes.assign(bytes.data(), bytes.size());
  InputPosition = 0;
}

const std::string& StandardOutputBytes() { return OutputBytes; }
const std::string& StandardErrorBytes() { return ErrorBytes; }

}  // namespace planeframe::memory_platform

namespace planeframe::platform {

using namespace memory_platform;

OpenRefusal OpenSharedFile(std::string_view path, bool /*readOnly*/, FileHandle& handle,
                           int& error) {
  // The entry is made before the fault check so that a refused open has an index to log; the file
  // itself does not exist until the open succeeds.
  std::size_t file = FileAt(path);
  if (Strikes(IoCall::Open, static_cast<int>(file), error)) return RefusalForErrno(error);
  Files[file].exists = true;
  Handles.push_back(OpenFile{file, 0, true});
  handle = FirstFileHandle + static_cast<FileHandle>(Handles.size() - 1);
  return OpenRefusal::None;
}

bool IsDiskFile(FileHandle handle) { return Opened(handle) != nullptr; }

bool SameFile(FileHandle handle, FileHandle otherHandle) {
  const OpenFile* one = Opened(handle);
  const OpenFile* other = Opened(otherHandle);
  return one != nullptr && other != nullptr && one->file == other->file;
}

FileHandle StandardInput() { return 0; }
FileHandle StandardOutput() { return 1; }

ReadOutcome ReadBytes(FileHandle handle, char* into, std::size_t room, std::size_t& got,
                      int& error) {
  if (Strikes(IoCall::Read, FileOf(handle), error)) return ReadOutcome::Failed;
  const std::string* bytes = nullptr;
  std::size_t* position = nullptr;
  if (handle == StandardInput()) {
    bytes = &InputBytes;
    position = &InputPosition;
  } else if (OpenFile* f = Opened(handle)) {
    bytes = &Files[f->file].bytes;
    position = &f->position;
  } else {
    error = EBADF;
    return ReadOutcome::Failed;
  }
  // A cut through another handle can leave the position past the end; this test keeps the
  // subtraction below from wrapping.
  if (*position >= bytes->size() || room == 0) return ReadOutcome::EndOfFile;
  got = std::min(room, bytes->size() - *position);
  std::memcpy(into, bytes->data() + *position, got);
  *position += got;
  return ReadOutcome::Data;
}

bool WriteBytes(FileHandle handle, const char* bytes, std::size_t size, int& error) {
  int faultError = 0;
  const bool fails = Strikes(IoCall::Write, FileOf(handle), faultError);
  // A short write puts its first half before the refusal.
  const std::size_t put = fails ? (ArmedFault.shortWrite ? size / 2 : 0) : size;
  if (handle == StandardOutput()) {
    OutputBytes.append(bytes, put);
  } else if (OpenFile* f = Opened(handle)) {
    std::string& file = Files[f->file].bytes;
    // Growing first keeps replace within the string: 5 bytes at position 10 of a 12-byte file
    // extend it to 15, then overwrite bytes 10 to 14.
    if (file.size() < f->position + put) file.resize(f->position + put);
    file.replace(f->position, put, bytes, put);
    f->position += put;
  } else {
    error = EBADF;
    return false;
  }
  if (fails) error = faultError;
  return !fails;
}

bool CutFileHere(FileHandle handle, int& error) {
  if (Strikes(IoCall::Cut, FileOf(handle), error)) return false;
  OpenFile* f = Opened(handle);
  if (f == nullptr) {
    error = EINVAL;
    return false;
  }
  // Extends the file with zero bytes when the position lies past its end.
  Files[f->file].bytes.resize(f->position);
  return true;
}

bool CloseFile(FileHandle handle, int& error) {
  const bool fails = Strikes(IoCall::Close, FileOf(handle), error);
  OpenFile* f = Opened(handle);
  if (f == nullptr) {
    error = EBADF;
    return false;
  }
  // A refused close lets go of the handle all the same, as the systems do.
  f->open = false;
  return !fails;
}

std::size_t FullPathName(std::string_view name, char* out, std::size_t capacity) {
  std::string path = FullPath(name);
  // The extra byte is for the terminating zero.
  if (path.size() + 1 > capacity) return 0;
  std::memcpy(out, path.data(), path.size());
  out[path.size()] = '\0';
  return path.size();
}

std::size_t SystemErrorText(int error, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  const char* text = std::strerror(error);
  // Leaves room for the line break; no terminating zero is added.
  std::size_t length = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, length);
  out[length++] = '\n';
  return length;
}

void WriteStandardError(const char* bytes, std::size_t size) { ErrorBytes.append(bytes, size); }

// Unlike a real end of process, the exception unwinds the stack and runs destructors, so it must
// not cross a noexcept function.
void EndProcess(std::uint32_t status) { throw ProcessEnd{status}; }

void InstallConsoleEventHandler(void (*handler)(int)) { ConsoleEventHandler = handler; }

void InstallExceptionGuard(void (*handler)(std::uint32_t)) { ExceptionHandler = handler; }

void HoldConsoleEvents() { EventsHeld = true; }

// The state is cleared before the call because the handler does not come back. Of several events
// held, the first is delivered.
void ReleaseConsoleEvents() {
  EventsHeld = false;
  const int event = KeptEvent;
  KeptEvent = -1;
  if (event >= 0 && ConsoleEventHandler != nullptr) ConsoleEventHandler(event);
}

bool ConsoleEventWaiting() { return KeptEvent >= 0; }

void MaskFloatingPointExceptions() {
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace planeframe::platform
