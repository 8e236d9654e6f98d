// The operating-system services of the unit layer on Windows.
//
// Files are opened with CreateFileA and read and written with ReadFile and
// WriteFile straight on their handles; nothing is buffered by a C runtime.
// Standard error is written the way a text-mode stream writes it: every line
// ends with CR LF. The system's own error texts already end with CR LF and
// are passed on as they are.
//
// Console events arrive through SetConsoleCtrlHandler on a thread that the
// system starts for the event. Processor exceptions reach the top-level
// exception filter, with room kept on the stack so that a stack overflow can
// still be reported.
#include "textio/platform.h"

#include <atomic>
#include <cstring>

#include <windows.h>

namespace planeframe::platform {
namespace {

HANDLE AsHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle AsFileHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

OpenRefusal RefusalFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return OpenRefusal::NotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return OpenRefusal::TooManyOpen;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return OpenRefusal::AccessDenied;
    case ERROR_INVALID_DRIVE:
      return OpenRefusal::NoDevice;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return OpenRefusal::Exists;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
      return OpenRefusal::BadName;
    default:
      return OpenRefusal::Other;  // a sharing violation among others
  }
}

// Longest name handed to the system, the terminating zero not included.
constexpr std::size_t MaxNameLength = 4096;

// Copies name with a terminating zero into out (MaxNameLength + 1 bytes);
// false when it does not fit.
bool TerminatedName(std::string_view name, char* out) {
  if (name.size() > MaxNameLength) return false;
  std::memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  return true;
}

// Set as soon as a console event reaches the handler.
std::atomic<bool> ConsoleEventArrived{false};

// A console read cut short by control-C or control-BREAK ends (with no bytes
// or with ERROR_OPERATION_ABORTED) about when the event handler starts on
// its own thread. That is no end of the input: the handler ends the run, so
// the reading thread waits for it, for a second at most.
void AwaitConsoleEvent(HANDLE handle, DWORD code) {
  if (code != ERROR_OPERATION_ABORTED || GetFileType(handle) != FILE_TYPE_CHAR) return;
  for (int waited = 0; waited < 50 && !ConsoleEventArrived.load(); ++waited) Sleep(20);
  if (ConsoleEventArrived.load()) Sleep(INFINITE);
}

}  // namespace

OpenRefusal OpenSharedFile(std::string_view path, bool readOnly, FileHandle& handle,
                           int& error) {
  char name[MaxNameLength + 1];
  if (!TerminatedName(path, name)) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return OpenRefusal::BadName;
  }
  DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE opened = CreateFileA(name, access, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    error = static_cast<int>(code);
    return RefusalFor(code);
  }
  handle = AsFileHandle(opened);
  return OpenRefusal::None;
}

bool IsDiskFile(FileHandle handle) { return GetFileType(AsHandle(handle)) == FILE_TYPE_DISK; }

bool SameFile(FileHandle handle, FileHandle otherHandle) {
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  return GetFileInformationByHandle(AsHandle(handle), &one) &&
         GetFileInformationByHandle(AsHandle(otherHandle), &other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

FileHandle StandardInput() { return AsFileHandle(GetStdHandle(STD_INPUT_HANDLE)); }
FileHandle StandardOutput() { return AsFileHandle(GetStdHandle(STD_OUTPUT_HANDLE)); }

ReadOutcome ReadBytes(FileHandle handle, char* into, std::size_t room, std::size_t& got,
                      int& error) {
  DWORD asked = room < 0x40000000u ? static_cast<DWORD>(room) : 0x40000000u;
  DWORD read = 0;
  SetLastError(ERROR_SUCCESS);
  if (!ReadFile(AsHandle(handle), into, asked, &read, nullptr)) {
    DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF) return ReadOutcome::EndOfFile;
    AwaitConsoleEvent(AsHandle(handle), code);
    error = static_cast<int>(code);
    return ReadOutcome::Failed;
  }
  if (read > 0) {
    got = read;
    return ReadOutcome::Data;
  }
  AwaitConsoleEvent(AsHandle(handle), GetLastError());
  return ReadOutcome::EndOfFile;
}

bool WriteBytes(FileHandle handle, const char* bytes, std::size_t size, int& error) {
  // A pipe may take a record in parts; a file takes it with one write.
  while (size > 0) {
    DWORD written = 0;
    DWORD chunk = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
    if (!WriteFile(AsHandle(handle), bytes, chunk, &written, nullptr)) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

bool CutFileHere(FileHandle handle, int& error) {
  if (!SetEndOfFile(AsHandle(handle))) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  return true;
}

bool CloseFile(FileHandle handle, int& error) {
  if (!CloseHandle(AsHandle(handle))) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  return true;
}

std::size_t FullPathName(std::string_view name, char* out, std::size_t capacity) {
  char terminated[MaxNameLength + 1];
  if (capacity == 0 || !TerminatedName(name, terminated)) return 0;
  DWORD room = capacity < 0x8000u ? static_cast<DWORD>(capacity) : 0x8000u;
  DWORD length = GetFullPathNameA(terminated, room, out, nullptr);
  // 0 is a failure; a length that leaves no room for the zero is the size
  // the path would need.
  if (length == 0 || length >= room) return 0;
  return length;
}

std::size_t SystemErrorText(int error, char* out, std::size_t capacity) {
  if (capacity < 3) return 0;
  DWORD room = capacity < 0x10000u ? static_cast<DWORD>(capacity) : 0x10000u;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(error), 0, out, room, nullptr);
  std::size_t size = length;
  if (size > capacity - 2) size = capacity - 2;
  // The system's texts end with CR LF; one that does not (or none at all)
  // still makes a line of its own.
  if (size < 2 || out[size - 2] != '\r' || out[size - 1] != '\n') {
    while (size > 0 && (out[size - 1] == '\r' || out[size - 1] == '\n')) --size;
    out[size++] = '\r';
    out[size++] = '\n';
  }
  return size;
}

void WriteStandardError(const char* bytes, std::size_t size) {
  HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  if (standardError == INVALID_HANDLE_VALUE || standardError == nullptr) return;
  // A line feed without a carriage return before it gets one, as a text
  // stream writes it. The pieces are gathered so that a message line
  // usually goes out with a single write.
  char pending[2048];
  std::size_t count = 0;
  auto flush = [&] {
    const char* next = pending;
    while (count > 0) {
      DWORD written = 0;
      if (!WriteFile(standardError, next, static_cast<DWORD>(count), &written, nullptr) ||
          written == 0) {
        break;
      }
      next += written;
      count -= written;
    }
    count = 0;
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (count + 2 > sizeof pending) flush();
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) pending[count++] = '\r';
    pending[count++] = bytes[i];
  }
  flush();
}

void EndProcess(std::uint32_t status) { ExitProcess(status); }

namespace {

void (*ConsoleEventHandler)(int) = nullptr;

// While events are held, the first one that arrives is kept here (-1: none)
// for the main thread to hand on when they are released. The lock keeps an
// event from slipping between the two.
SRWLOCK HoldLock = SRWLOCK_INIT;
bool EventsHeld = false;
int KeptEvent = -1;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  AcquireSRWLockExclusive(&HoldLock);
  if (EventsHeld) {
    if (KeptEvent < 0) KeptEvent = static_cast<int>(event);
    ReleaseSRWLockExclusive(&HoldLock);
    // Control-C and control-BREAK may simply be taken; for the others the
    // system ends the process as soon as the handler returns, so this
    // thread waits for the main thread to end it.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    Sleep(INFINITE);
  }
  ReleaseSRWLockExclusive(&HoldLock);
  ConsoleEventArrived.store(true);
  ConsoleEventHandler(static_cast<int>(event));
  return TRUE;
}

}  // namespace

void HoldConsoleEvents() {
  AcquireSRWLockExclusive(&HoldLock);
  EventsHeld = true;
  ReleaseSRWLockExclusive(&HoldLock);
}

void ReleaseConsoleEvents() {
  AcquireSRWLockExclusive(&HoldLock);
  EventsHeld = false;
  const int event = KeptEvent;
  KeptEvent = -1;
  ReleaseSRWLockExclusive(&HoldLock);
  if (event >= 0) {
    ConsoleEventArrived.store(true);
    ConsoleEventHandler(event);
  }
}

bool ConsoleEventWaiting() {
  AcquireSRWLockExclusive(&HoldLock);
  const bool waiting = KeptEvent >= 0;
  ReleaseSRWLockExclusive(&HoldLock);
  return waiting;
}

void InstallConsoleEventHandler(void (*handler)(int event)) {
  ConsoleEventHandler = handler;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  // Windows raises no signal for a full disk or a file grown too large: the
  // write fails with its error. A drive without its medium, or one that went
  // away, would stop the run at the system's "insert a disk" dialog box
  // instead; the call is to fail with its error like any other.
  SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

namespace {

void (*ExceptionHandler)(std::uint32_t) = nullptr;

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  ExceptionHandler(static_cast<std::uint32_t>(exception->ExceptionRecord->ExceptionCode));
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallExceptionGuard(void (*handler)(std::uint32_t exceptionCode)) {
  ExceptionHandler = handler;
  // Stack kept back for the filter after an overflow, enough for the
  // message path.
  ULONG guarantee = 64 * 1024;
  SetThreadStackGuarantee(&guarantee);
  SetUnhandledExceptionFilter(OnUnhandledException);
}

void MaskFloatingPointExceptions() {
  // Both the x87 unit and SSE: clear the flags, then set every exception
  // mask bit; rounding stays as it is. The x87 unit is put back to the
  // 53-bit significand that a Windows process starts with (the mingw-w64
  // start-up code widens it to 64 bits), so that what it computes, in the
  // language runtime of the 32-bit build, is rounded as a double.
  unsigned short control = 0;
  __asm__ volatile("fnclex\n\tfnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>((control & ~0x300u) | 0x200u | 0x3Fu);
  __asm__ volatile("fldcw %0" : : "m"(control));

  unsigned int status = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(status));
  status = (status & ~0x3Fu) | 0x1F80u;
  __asm__ volatile("ldmxcsr %0" : : "m"(status));
}

}  // namespace planeframe::platform
