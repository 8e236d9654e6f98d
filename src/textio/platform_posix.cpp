// The operating-system services of the unit layer on POSIX systems.
//
// Sharing: while the run lasts other programs may read the files but not
// write them. POSIX has no share modes, so an advisory lock stands in for
// them: a write lock on a file opened for writing, a read lock on one opened
// for reading only, taken without waiting. A lock that another process holds
// refuses the open, as a sharing violation would.
//
// Console events are the terminal's signals: SIGINT is control-C, SIGQUIT
// control-BREAK, SIGHUP the closing of the terminal and SIGTERM a shut-down.
// Processor exceptions are the fault signals, handled on a stack of their
// own so that a stack overflow can still be reported.
#include "textio/platform.h"
#include "textio/errno_refusal.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planeframe::platform {

OpenRefusal OpenSharedFile(std::string_view path, bool readOnly, FileHandle& handle,
                           int& error) {
  char name[PATH_MAX];
  if (path.size() >= sizeof name) {
    error = ENAMETOOLONG;
    return OpenRefusal::BadName;
  }
  std::copy_n(path.data(), path.size(), name);
  name[path.size()] = '\0';

  int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CREAT | O_CLOEXEC;
  int fd;
  do {
    fd = open(name, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return RefusalForErrno(error);
  }

  // A standard stream that the run was started without leaves its number
  // free, and the system would give it to this file: the console units would
  // then read "input.dat" or write into it, and failure messages would land
  // there too. The file takes a number above the standard streams instead,
  // so that they stay closed and their use fails like that of any missing
  // handle. (This comes before the lock: closing any descriptor of a file
  // drops the locks this process holds on it.)
  if (fd <= STDERR_FILENO) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    error = errno;
    close(fd);
    if (moved < 0) return RefusalForErrno(error);
    fd = moved;
  }

  // A directory is not a file to read records from.
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    error = EISDIR;
    return OpenRefusal::AccessDenied;
  }

  struct flock lock{};
  lock.l_type = readOnly ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (fcntl(fd, F_SETLK, &lock) == -1) {
    int lockError = errno;
    // A file system without locks cannot keep other writers out; the file
    // is used all the same.
    if (lockError == EACCES || lockError == EAGAIN) {
      close(fd);
      error = lockError;
      return OpenRefusal::Other;
    }
  }
  handle = fd;
  return OpenRefusal::None;
}

bool IsDiskFile(FileHandle handle) {
  struct stat status;
  return fstat(static_cast<int>(handle), &status) == 0 && S_ISREG(status.st_mode);
}

bool SameFile(FileHandle handle, FileHandle otherHandle) {
  struct stat one;
  struct stat other;
  return fstat(static_cast<int>(handle), &one) == 0 &&
         fstat(static_cast<int>(otherHandle), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

FileHandle StandardInput() { return STDIN_FILENO; }
FileHandle StandardOutput() { return STDOUT_FILENO; }

ReadOutcome ReadBytes(FileHandle handle, char* into, std::size_t room, std::size_t& got,
                      int& error) {
  for (;;) {
    ssize_t n = read(static_cast<int>(handle), into, room);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return ReadOutcome::Data;
    }
    if (n == 0) return ReadOutcome::EndOfFile;
    if (errno != EINTR) {
      error = errno;
      return ReadOutcome::Failed;
    }
  }
}

bool WriteBytes(FileHandle handle, const char* bytes, std::size_t size, int& error) {
  // A pipe may take a record in parts; a file takes it with one write.
  while (size > 0) {
    ssize_t n = write(static_cast<int>(handle), bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CutFileHere(FileHandle handle, int& error) {
  int fd = static_cast<int>(handle);
  off_t position = lseek(fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate(fd, position) != 0) {
    error = errno;
    return false;
  }
  return true;
}

bool CloseFile(FileHandle handle, int& error) {
  // After an interrupted close the descriptor is gone all the same.
  if (close(static_cast<int>(handle)) != 0 && errno != EINTR) {
    error = errno;
    return false;
  }
  return true;
}

std::size_t FullPathName(std::string_view name, char* out, std::size_t capacity) {
  if (!name.empty() && name.front() == '/') {
    if (name.size() + 1 > capacity) return 0;
    std::copy_n(name.data(), name.size(), out);
    out[name.size()] = '\0';
    return name.size();
  }
  if (getcwd(out, capacity) == nullptr) return 0;
  std::size_t length = std::strlen(out);
  bool slash = length == 0 || out[length - 1] != '/';
  std::size_t total = length + (slash ? 1 : 0) + name.size();
  if (total + 1 > capacity) return 0;
  if (slash) out[length++] = '/';
  std::copy_n(name.data(), name.size(), out + length);
  out[total] = '\0';
  return total;
}

std::size_t SystemErrorText(int error, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  const char* text = std::strerror(error);
  std::size_t length = std::strlen(text);
  if (length > capacity - 1) length = capacity - 1;
  std::memcpy(out, text, length);
  out[length++] = '\n';
  return length;
}

void WriteStandardError(const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(STDERR_FILENO, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void EndProcess(std::uint32_t status) { _exit(static_cast<int>(status)); }

namespace {

void (*ConsoleEventHandler)(int) = nullptr;

void OnConsoleSignal(int signalNumber) {
  int event = ShutdownEvent;
  if (signalNumber == SIGINT) event = ControlCEvent;
  if (signalNumber == SIGQUIT) event = ControlBreakEvent;
  if (signalNumber == SIGHUP) event = CloseEvent;
  ConsoleEventHandler(event);
}

constexpr int ConsoleSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

}  // namespace

void InstallConsoleEventHandler(void (*handler)(int event)) {
  ConsoleEventHandler = handler;
  struct sigaction action{};
  action.sa_handler = OnConsoleSignal;
  sigemptyset(&action.sa_mask);
  for (int s : ConsoleSignals) sigaddset(&action.sa_mask, s);
  for (int s : ConsoleSignals) {
    // A signal that the starting process chose to ignore (nohup, a
    // background job) stays ignored: such a run has no console to close.
    struct sigaction previous{};
    if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
  // The signals that a file-system condition raises on a write are to make
  // the write fail like any refused write (EPIPE, EFBIG), not to end the
  // process without a word: a pipe whose reader has gone, and a file that
  // would grow past the file-size limit (RLIMIT_FSIZE, `ulimit -f`).
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

// Held events are blocked signals: the system keeps one of each kind
// pending, and delivers it the moment the block is lifted.
void HoldConsoleEvents() {
  sigset_t events;
  sigemptyset(&events);
  for (int s : ConsoleSignals) sigaddset(&events, s);
  sigprocmask(SIG_BLOCK, &events, nullptr);
}

void ReleaseConsoleEvents() {
  sigset_t events;
  sigemptyset(&events);
  for (int s : ConsoleSignals) sigaddset(&events, s);
  sigprocmask(SIG_UNBLOCK, &events, nullptr);
}

bool ConsoleEventWaiting() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int s : ConsoleSignals) {
    if (sigismember(&pending, s) == 1) return true;
  }
  return false;
}

namespace {

void (*ExceptionHandler)(std::uint32_t) = nullptr;

// The stack on which the fault handler runs, enough for the message path.
alignas(16) char GuardStack[64 * 1024];

// The part of the address space that the main thread's stack may grow into.
std::uintptr_t StackTop = 0;
std::uintptr_t StackReach = 0;

std::uint32_t ExceptionCodeFor(int signalNumber, const siginfo_t* info) {
  switch (signalNumber) {
    case SIGSEGV: {
      auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
      if (address < StackTop && StackTop - address <= StackReach) return StackOverflow;
      return AccessViolation;
    }
    case SIGBUS:
      return info->si_code == BUS_ADRALN ? DatatypeMisalignment : InPageError;
    case SIGILL:
      return info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? PrivilegedInstruction
                                                                        : IllegalInstruction;
    case SIGFPE:
      switch (info->si_code) {
        case FPE_INTDIV: return IntegerDivideByZero;
        case FPE_INTOVF: return IntegerOverflow;
        case FPE_FLTDIV: return FloatDivideByZero;
        case FPE_FLTOVF: return FloatOverflow;
        case FPE_FLTUND: return FloatUnderflow;
        case FPE_FLTRES: return FloatInexactResult;
        case FPE_FLTSUB: return ArrayBoundsExceeded;
        default: return FloatInvalidOperation;
      }
    case SIGTRAP:
      return info->si_code == TRAP_TRACE ? SingleStep : Breakpoint;
    default:
      return AccessViolation;
  }
}

void OnFaultSignal(int signalNumber, siginfo_t* info, void*) {
  ExceptionHandler(ExceptionCodeFor(signalNumber, info));
}

}  // namespace

void InstallExceptionGuard(void (*handler)(std::uint32_t exceptionCode)) {
  ExceptionHandler = handler;

  // The stack grows down from about here, as far as its limit allows; a
  // fault in that range (with room for what lies above this frame) is taken
  // for an overflow. An unlimited stack is given a generous reach.
  StackTop = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  struct rlimit limit{};
  std::uintptr_t reach = std::uintptr_t{1} << 30;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < reach) {
    reach = static_cast<std::uintptr_t>(limit.rlim_cur);
  }
  StackReach = reach + (std::uintptr_t{1} << 20);

  stack_t stack{};
  stack.ss_sp = GuardStack;
  stack.ss_size = sizeof GuardStack;
  stack.ss_flags = 0;
  sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnFaultSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int s : ConsoleSignals) sigaddset(&action.sa_mask, s);
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP}) sigaction(s, &action, nullptr);
}

void MaskFloatingPointExceptions() {
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace planeframe::platform
