// Units: connection of files and of the console, the cutting of records out
// of the bytes read, the writing of records, and the closing at the end of
// the run. The operating system is reached only through textio/platform.h.
#include "textio/units.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "textio/platform.h"
#include "textio/run_time_failure.h"

namespace planeframe {
namespace {

// Unit numbers that can be connected: 0 to 9.
constexpr int UnitSlots = 10;

// Failure messages show at most this much of a file name.
constexpr std::size_t FileNameCapacity = 4096;

// Full paths are resolved with room for 255 bytes, the terminating zero
// included; a longer one leaves the name as given.
constexpr std::size_t FullPathCapacity = 255;

// Every read buffer starts here and doubles on the heap when a record does
// not fit.
constexpr std::size_t InitialReadCapacity = 4096;

// Longest record that a statement writes, without its CR LF.
constexpr std::size_t MaxOutputRecord = 1024;

struct Unit {
  // Set (release) once the handle and the rest of the unit are filled in; a
  // console event handler reads it (acquire) on its own.
  std::atomic<bool> connected{false};
  std::atomic<bool> inUse{false};
  bool console = false;
  bool readOnly = false;
  bool blankNull = true;
  bool diskFile = false;
  bool cutPending = false;
  platform::FileHandle handle = -1;
  int savedError = 0;
  int recordsFetched = 0;  // line number of the record fetched last

  char fileName[FileNameCapacity];
  std::size_t fileNameLength = 0;

  // The bytes read and not yet delivered lie in buffer[begin, end); the
  // search for the next line feed has looked at buffer[begin, scanned).
  char initialBuffer[InitialReadCapacity];
  char* buffer = nullptr;
  std::size_t capacity = 0;
  std::size_t begin = 0;
  std::size_t scanned = 0;
  std::size_t end = 0;
};

static_assert(std::atomic<bool>::is_always_lock_free);

Unit Units[UnitSlots];

// Set by the first closing of all units; it never closes twice.
std::atomic<bool> UnitsClosed{false};

// The record being written, with room for its CR LF.
char OutputRecord[MaxOutputRecord + 2];

Unit* Slot(int unit) { return unit >= 0 && unit < UnitSlots ? &Units[unit] : nullptr; }

void SetFileName(Unit& u, std::string_view name) {
  u.fileNameLength = name.size() < FileNameCapacity ? name.size() : FileNameCapacity;
  std::copy_n(name.data(), u.fileNameLength, u.fileName);
}

void ResetBuffer(Unit& u) {
  if (u.buffer != nullptr && u.buffer != u.initialBuffer) std::free(u.buffer);
  u.buffer = u.initialBuffer;
  u.capacity = InitialReadCapacity;
  u.begin = u.scanned = u.end = 0;
}

void Attach(Unit& u, platform::FileHandle handle, bool console, bool readOnly) {
  u.handle = handle;
  u.console = console;
  u.readOnly = readOnly;
  u.blankNull = true;
  u.diskFile = !console && platform::IsDiskFile(handle);
  u.cutPending = u.diskFile;
  u.savedError = 0;
  u.recordsFetched = 0;
  ResetBuffer(u);
  u.connected.store(true, std::memory_order_release);
}

// Units 5 and 6 connect themselves to the standard handles on first use.
Unit* Use(int unit) {
  Unit* u = Slot(unit);
  if (u == nullptr) return nullptr;
  if (!u->connected.load(std::memory_order_acquire)) {
    if (unit == ConsoleInputUnit) {
      SetFileName(*u, "CONIN$");
      Attach(*u, platform::StandardInput(), true, false);
    } else if (unit == ConsoleOutputUnit) {
      SetFileName(*u, "CONOUT$");
      Attach(*u, platform::StandardOutput(), true, false);
    }
  }
  return u;
}

// Closes one unit's file (never a console handle) and forgets the unit.
bool Disconnect(Unit& u, int& error) {
  u.connected.store(false, std::memory_order_release);
  if (u.console) return true;
  return platform::CloseFile(u.handle, error);
}

int FailureFor(platform::OpenRefusal refusal) {
  switch (refusal) {
    case platform::OpenRefusal::NotFound: return FileNotFound;
    case platform::OpenRefusal::TooManyOpen: return OpenFailure;
    case platform::OpenRefusal::AccessDenied: return PermissionDenied;
    case platform::OpenRefusal::NoDevice: return NoSuchDevice;
    case platform::OpenRefusal::Exists: return CannotOverwrite;
    case platform::OpenRefusal::BadName: return FileNameError;
    default: return OpenFailure;
  }
}

// A byte that a terminal acts on rather than shows: C0 controls and DEL.
// Tab only moves to the next column; a zero byte is passed over by
// terminals, and it is what a title that was never given holds.
bool IsTerminalControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t' && byte != 0) || byte == 0x7F;
}

std::string_view Trim(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

}  // namespace

void ConnectUnit(int unit, std::string_view fileName, std::string_view /*status*/,
                 std::string_view blankMode) {
  // Only status "UNKNOWN" is ever asked for: open an existing file as it is,
  // create a missing one empty.
  Unit* u = Slot(unit);
  assert(u != nullptr);
  BeginStatement(unit);

  // A unit connected again lets go of its former file first.
  if (u->connected.load(std::memory_order_acquire)) {
    int error = 0;
    if (!Disconnect(*u, error)) RunTimeFailure(Severe(CloseError), unit);
  }

  std::string_view name = Trim(fileName);
  char fullPath[FullPathCapacity];
  std::size_t length = platform::FullPathName(name, fullPath, sizeof fullPath);
  SetFileName(*u, length > 0 ? std::string_view(fullPath, length) : name);
  std::string_view path(u->fileName, u->fileNameLength);

  platform::FileHandle handle = -1;
  int error = 0;
  bool readOnly = false;
  platform::OpenRefusal refusal = platform::OpenSharedFile(path, false, handle, error);
  if (refusal == platform::OpenRefusal::AccessDenied) {
    readOnly = true;
    refusal = platform::OpenSharedFile(path, true, handle, error);
  }
  if (refusal != platform::OpenRefusal::None) {
    u->savedError = error;
    RunTimeFailure(Severe(FailureFor(refusal)), unit);
  }

  Attach(*u, handle, false, readOnly);
  u->blankNull = blankMode != "ZERO";
  EndStatement(unit);
}

bool FetchRecord(int unit, std::string_view& record) {
  Unit* u = Use(unit);
  if (u == nullptr || !u->connected.load(std::memory_order_acquire)) return false;
  for (;;) {
    if (const void* lineFeed = std::memchr(u->buffer + u->scanned, '\n', u->end - u->scanned)) {
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - u->buffer);
      std::size_t size = at - u->begin;
      if (size > 0 && u->buffer[at - 1] == '\r') --size;
      if (size > MaxRecordLength) RunTimeFailure(Severe(InsufficientMemory), unit);
      record = std::string_view(u->buffer + u->begin, size);
      u->begin = u->scanned = at + 1;
      ++u->recordsFetched;
      // A line of the single end-of-file character ends the file.
      return !(size == 1 && record[0] == '\x1A');
    }
    u->scanned = u->end;

    // No line feed yet: keep the unread bytes at the front and read more,
    // with a buffer twice as large when they fill it.
    if (u->begin > 0) {
      std::memmove(u->buffer, u->buffer + u->begin, u->end - u->begin);
      u->end -= u->begin;
      u->scanned = u->end;
      u->begin = 0;
    }
    // These bytes without a line feed are already more than the longest
    // record (with a carriage return that the line feed would drop).
    if (u->end > MaxRecordLength + 1) RunTimeFailure(Severe(InsufficientMemory), unit);
    if (u->end == u->capacity) {
      std::size_t capacity = std::min(u->capacity * 2, MaxRecordLength + 2);
      char* larger = capacity > u->capacity ? static_cast<char*>(std::malloc(capacity)) : nullptr;
      if (larger == nullptr) RunTimeFailure(Severe(InsufficientMemory), unit);
      std::memcpy(larger, u->buffer, u->end);
      if (u->buffer != u->initialBuffer) std::free(u->buffer);
      u->buffer = larger;
      u->capacity = capacity;
    }
    std::size_t got = 0;
    int error = 0;
    switch (platform::ReadBytes(u->handle, u->buffer + u->end, u->capacity - u->end, got, error)) {
      case platform::ReadOutcome::Data:
        u->end += got;
        break;
      case platform::ReadOutcome::EndOfFile:
        // Bytes after the last line feed are never a record.
        return false;
      case platform::ReadOutcome::Failed:
        u->savedError = error;
        RunTimeFailure(Severe(ErrorDuringRead), unit);
    }
  }
}

void WriteRecord(int unit, std::string_view record) {
  Unit* u = Use(unit);
  // Only files opened for writing and the console take records.
  if (u == nullptr || !u->connected.load(std::memory_order_acquire)) {
    RunTimeFailure(Severe(ErrorDuringWrite), unit);
  }
  if (u->readOnly) RunTimeFailure(Severe(WriteToReadOnly), unit);

  assert(record.size() <= MaxOutputRecord);
  std::size_t size = record.size() <= MaxOutputRecord ? record.size() : MaxOutputRecord;
  std::copy_n(record.data(), size, OutputRecord);
  if (unit == ConsoleOutputUnit) {
    for (std::size_t i = 0; i < size; ++i) {
      if (IsTerminalControl(OutputRecord[i])) OutputRecord[i] = '?';
    }
  }
  OutputRecord[size++] = '\r';
  OutputRecord[size++] = '\n';

  int error = 0;
  if (!platform::WriteBytes(u->handle, OutputRecord, size, error)) {
    u->savedError = error;
    RunTimeFailure(Severe(ErrorDuringWrite), unit);
  }
  // Whatever an existing file held beyond the first record of this run is
  // dropped now, and never before.
  if (u->cutPending) {
    u->cutPending = false;
    if (!platform::CutFileHere(u->handle, error)) {
      u->savedError = error;
      RunTimeFailure(Severe(ErrorDuringWrite), unit);
    }
  }
}

bool UnitsShareFile(int unit, int otherUnit) {
  Unit* u = Slot(unit);
  Unit* other = Slot(otherUnit);
  return u != nullptr && other != nullptr && u->connected.load(std::memory_order_acquire) &&
         other->connected.load(std::memory_order_acquire) && !u->console && !other->console &&
         platform::SameFile(u->handle, other->handle);
}

void BeginStatement(int unit) {
  if (Unit* u = Use(unit)) u->inUse.store(true);
}

void EndStatement(int unit) {
  if (Unit* u = Slot(unit)) u->inUse.store(false);
}

int RecordNumber(int unit) {
  Unit* u = Slot(unit);
  return u == nullptr ? 0 : u->recordsFetched;
}

std::string_view UnitFileName(int unit) {
  Unit* u = Slot(unit);
  if (u == nullptr || u->fileNameLength == 0) return "\"Unknown\"";
  return std::string_view(u->fileName, u->fileNameLength);
}

int TakeSavedError(int unit) {
  Unit* u = Slot(unit);
  if (u == nullptr) return 0;
  int error = u->savedError;
  u->savedError = 0;
  return error;
}

void CloseAllUnits() {
  if (UnitsClosed.exchange(true)) return;
  for (int unit = 0; unit < UnitSlots; ++unit) {
    Unit& u = Units[unit];
    if (!u.connected.load(std::memory_order_acquire) || u.inUse.load()) continue;
    int error = 0;
    if (!Disconnect(u, error)) RunTimeFailure(Severe(CloseError), unit);
  }
}

void ResetUnits() {
  for (Unit& u : Units) {
    if (u.connected.load(std::memory_order_acquire)) {
      int error = 0;
      Disconnect(u, error);
    }
    if (u.buffer != nullptr && u.buffer != u.initialBuffer) std::free(u.buffer);
    u.buffer = nullptr;
    u.capacity = 0;
    u.begin = u.scanned = u.end = 0;
    u.inUse.store(false);
    u.console = u.readOnly = u.diskFile = u.cutPending = false;
    u.blankNull = true;
    u.handle = -1;
    u.savedError = 0;
    u.recordsFetched = 0;
    u.fileNameLength = 0;
  }
  UnitsClosed.store(false);
}

}  // namespace planeframe
