// The operating-system services of the unit layer: files and standard
// streams, error texts, console events, processor exceptions, the
// floating-point environment and the end of the process. This is the only
// code that touches them; one source file per operating system implements it
// (platform_posix.cpp, platform_windows.cpp).
//
// A system error code is the operating system's own number (errno, or
// GetLastError on Windows); 0 means none. Failure numbers are not known
// here: a refused open is only sorted into the kinds the run tells apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace planeframe::platform {

// A file descriptor or a Windows handle, whichever the system uses.
using FileHandle = std::intptr_t;

// Why the system refused to open a file.
enum class OpenRefusal {
  None,           // opened
  AccessDenied,   // access denied or write-protected medium
  NotFound,       // the file or a directory of its path does not exist
  TooManyOpen,    // no file handle left
  NoDevice,       // the drive or device does not exist
  Exists,         // the file exists and may not be opened
  BadName,        // invalid or too long name
  Other,          // anything else, such as another program writing the file
};

// Opens the file at path, creating it empty if it is missing, for reading
// and writing (readOnly false) or for reading only. Other programs may read
// the file but not write it while the handle is open. Fills handle on
// success; on refusal returns its kind and fills error.
OpenRefusal OpenSharedFile(std::string_view path, bool readOnly, FileHandle& handle,
                           int& error);

// Whether the handle is a disk file (not a console, pipe or device).
bool IsDiskFile(FileHandle handle);

// Whether two open handles are the same file (the same file system and file
// number, whatever names they were opened by).
bool SameFile(FileHandle handle, FileHandle otherHandle);

// The process's standard input and output handles.
FileHandle StandardInput();
FileHandle StandardOutput();

enum class ReadOutcome { Data, EndOfFile, Failed };

// Reads at most room bytes into into; fills got on Data and error on Failed.
// An interrupted read is retried; the system's end-of-file counts as
// EndOfFile.
ReadOutcome ReadBytes(FileHandle handle, char* into, std::size_t room, std::size_t& got,
                      int& error);

// Writes all size bytes with one write operation; false with error when the
// system refuses.
bool WriteBytes(FileHandle handle, const char* bytes, std::size_t size, int& error);

// Sets the end of the file at its current position; false with error when
// the system refuses.
bool CutFileHere(FileHandle handle, int& error);

// Closes a file handle; false with error when the system refuses.
bool CloseFile(FileHandle handle, int& error);

// Resolves name against the current directory into out (capacity bytes,
// the terminating zero included) and returns the length, or 0 when the
// current directory is unknown or the full path does not fit.
std::size_t FullPathName(std::string_view name, char* out, std::size_t capacity);

// The system's own text for an error code, ending with a line break, put
// into out (cut to capacity); returns its length.
std::size_t SystemErrorText(int error, char* out, std::size_t capacity);

// Writes bytes to the standard error stream, unbuffered. Safe in a console
// event handler.
void WriteStandardError(const char* bytes, std::size_t size);

// Ends the process at once with the status; no clean-up of the language
// runtime runs.
[[noreturn]] void EndProcess(std::uint32_t status);

// Console events, numbered as Windows numbers them.
inline constexpr int ControlCEvent = 0;
inline constexpr int ControlBreakEvent = 1;
inline constexpr int CloseEvent = 2;
inline constexpr int ShutdownEvent = 6;

// Registers the handler of console events (control-C, control-BREAK,
// closing the console, shut-down). The handler may run at any moment on any
// thread; it ends the process and never returns. From then on a write that
// the file system refuses (a closed pipe, a full disk, a file grown past the
// process's file-size limit) fails with its error and never ends the
// process by a signal or stops it at a system dialog.
void InstallConsoleEventHandler(void (*handler)(int event));

// Holds console events back from here on: one that arrives is kept, and
// the run goes on as if it had not, until ReleaseConsoleEvents hands it to
// the handler (which ends the process). ConsoleEventWaiting tells whether
// one was kept meanwhile. A run that ends while events are held never sees
// them. For steps that must not stop halfway, such as replacing a set of
// files together.
void HoldConsoleEvents();
void ReleaseConsoleEvents();
bool ConsoleEventWaiting();

// Processor exception codes, numbered as Windows numbers them.
inline constexpr std::uint32_t AccessViolation = 0xC0000005u;
inline constexpr std::uint32_t DatatypeMisalignment = 0x80000002u;
inline constexpr std::uint32_t Breakpoint = 0x80000003u;
inline constexpr std::uint32_t SingleStep = 0x80000004u;
inline constexpr std::uint32_t ArrayBoundsExceeded = 0xC000008Cu;
inline constexpr std::uint32_t FloatDenormalOperand = 0xC000008Du;
inline constexpr std::uint32_t FloatDivideByZero = 0xC000008Eu;
inline constexpr std::uint32_t FloatInexactResult = 0xC000008Fu;
inline constexpr std::uint32_t FloatInvalidOperation = 0xC0000090u;
inline constexpr std::uint32_t FloatOverflow = 0xC0000091u;
inline constexpr std::uint32_t FloatStackCheck = 0xC0000092u;
inline constexpr std::uint32_t FloatUnderflow = 0xC0000093u;
inline constexpr std::uint32_t IntegerDivideByZero = 0xC0000094u;
inline constexpr std::uint32_t IntegerOverflow = 0xC0000095u;
inline constexpr std::uint32_t PrivilegedInstruction = 0xC0000096u;
inline constexpr std::uint32_t InPageError = 0xC0000006u;
inline constexpr std::uint32_t IllegalInstruction = 0xC000001Du;
inline constexpr std::uint32_t NoncontinuableException = 0xC0000025u;
inline constexpr std::uint32_t StackOverflow = 0xC00000FDu;
inline constexpr std::uint32_t InvalidDisposition = 0xC0000026u;

// Registers the guard that turns a processor exception of the main thread
// (bad memory access, misalignment, illegal instruction, integer division
// by zero, breakpoint, stack overflow ...) into a call of handler with its
// exception code. The handler ends the process and never returns.
void InstallExceptionGuard(void (*handler)(std::uint32_t exceptionCode));

// Clears the floating-point exception flags and masks all five exceptions,
// so that no floating-point operation traps.
void MaskFloatingPointExceptions();

}  // namespace planeframe::platform
