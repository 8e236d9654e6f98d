// The folder's system calls on Windows; see report/folder_calls.h.
//
// Names are the program's own plain ASCII names, widened as they are.
// Renames write through (MOVEFILE_WRITE_THROUGH), so the folder needs no
// flush of its own. The folder's lock is a named mutex of the folder's full
// path, which the system gives up when its holder ends.
#include "report/folder_calls.h"

#include <windows.h>

namespace planeframe::folder {

// Does the same folder work through Win32 calls, with GetLastError codes in error where a function
// reports one. The hook's answer is ignored throughout, so here it can watch calls but not refuse
// them. New files are opened with CREATE_NEW, filled by WriteAll and passed to Finish, which
// flushes and closes them; a file whose writing or finishing fails is closed and then deleted.
// LockFolder creates the mutex FolderMutex on first use, and UnlockFolder releases it without
// closing it.
int (*BeforeSystemCall)(const char* call) = nullptr;

namespace {

void Before(const char* call) {
  if (BeforeSystemCall != nullptr) BeforeSystemCall(call);
}

std::wstring Wide(std::string_view name) { return std::wstring(name.begin(), name.end()); }

int LastError() { return static_cast<int>(GetLastError()); }

bool WriteAll(HANDLE file, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so long data goes in pieces of at most 0x40000000 bytes (1
    // GiB): 2.5 GiB takes pieces of 1, 1 and 0.5 GiB.
    const DWORD chunk = bytes.size() < 0x40000000u ? static_cast<DWORD>(bytes.size()) : 0x40000000u;
    DWORD done = 0;
    Before("WriteFile");
    if (!WriteFile(file, bytes.data(), chunk, &done, nullptr) || done == 0) {
      error = LastError();
      // A call that succeeds but writes nothing may leave no error code, and a failure must not be
      // reported as 0.
      if (error == 0) error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(done);
  }
  return true;
}

// Flushes and closes a new file; on failure removes it again.
bool Finish(HANDLE file, const std::string& name, Entry* entry, int& error) {
  bool done = true;
  Before("FlushFileBuffers");
  if (!FlushFileBuffers(file)) {
    error = LastError();
    done = false;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (done && entry != nullptr) {
    Before("GetFileInformationByHandle");
    if (GetFileInformationByHandle(file, &information)) {
      entry->kind = EntryKind::File;
      entry->device = information.dwVolumeSerialNumber;
      // The file index comes in two 32-bit halves: high 1 and low 5 give 0x100000005.
      entry->number = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
      entry->permissions = 0;
    } else {
      error = LastError();
      done = false;
    }
  }
  Before("CloseHandle");
  // The handle is closed even after a failure, and before DeleteFileW: the file was opened without
  // sharing, so it could not be deleted while open.
  if (!CloseHandle(file) && done) {
    error = LastError();
    done = false;
  }
  if (!done) {
    Before("DeleteFileW");
    DeleteFileW(Wide(name).c_str());
  }
  return done;
}

// Null until the first LockFolder, then kept for later calls.
HANDLE FolderMutex = nullptr;

}  // namespace

bool SameFile(const Entry& one, const Entry& other) {
  // Two missing names never count as the same file, whatever their other fields hold.
  return one.kind != EntryKind::Missing && other.kind != EntryKind::Missing &&
         one.device == other.device && one.number == other.number;
}

bool Examine(const std::string& name, Entry& entry, int& error) {
  Before("GetFileAttributesW");
  const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      entry = Entry{};
      return true;
    }
    error = static_cast<int>(code);
    return false;
  }
  entry = Entry{};
  // The reparse point is tested first because a link to a folder carries the folder attribute too
  // and must still count as Link.
  entry.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::Link
               : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0  ? EntryKind::Folder
                                                                : EntryKind::File;
  entry.permissions = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
  // The file's identity, without following a link or opening it for any
  // access.
  Before("CreateFileW");
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, and
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself.
  const HANDLE file = CreateFileW(Wide(name).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION information;
    Before("GetFileInformationByHandle");
    if (GetFileInformationByHandle(file, &information)) {
      entry.device = information.dwVolumeSerialNumber;
      entry.number = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    }
    Before("CloseHandle");
    CloseHandle(file);
  }
  return true;
}

bool MayWrite(const std::string& name, int& error) {
  Before("GetFileAttributesW");
  const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
  // Only the read-only attribute refuses; a name whose attributes can't be read, such as a missing
  // one, passes.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    error = ERROR_ACCESS_DENIED;
    return false;
  }
  return true;
}

int FolderError() { return ERROR_ACCESS_DENIED; }

bool WriteNewFile(const std::string& name, std::string_view bytes, const unsigned* permissions,
                  Entry& entry, int& error) {
  // Windows keeps no permission bits on a file: only the read-only
  // attribute, which a file that may be replaced never has.
  (void)permissions;
  Before("CreateFileW");
  // CREATE_NEW fails if the name exists, and the share mode of 0 keeps others from opening the
  // file until it is closed.
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastError();
    return false;
  }
  if (!WriteAll(file, bytes, error)) {
    Before("CloseHandle");
    CloseHandle(file);
    Before("DeleteFileW");
    DeleteFileW(Wide(name).c_str());
    return false;
  }
  return Finish(file, name, &entry, error);
}

bool CreateUniqueFile(std::string_view prefix, std::string_view suffix, std::string_view bytes,
                      std::string& name, int& error) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The parts are process number, tick count and counter, as in 4120x73512x1. The counter grows
    // with each attempt, so two names made within one tick still differ.
    name = std::string(prefix) + std::to_string(GetCurrentProcessId()) + "x" +
           std::to_string(GetTickCount() % 100000u) + "x" + std::to_string(++counter) +
           std::string(suffix);
    Before("CreateFileW");
    const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      error = LastError();
      // Only a taken name earns another try; after 100 of them the function returns false with
      // ERROR_FILE_EXISTS left in error.
      if (error == ERROR_FILE_EXISTS) continue;
      return false;
    }
    if (!WriteAll(file, bytes, error)) {
      Before("CloseHandle");
      CloseHandle(file);
      Before("DeleteFileW");
      DeleteFileW(Wide(name).c_str());
      return false;
    }
    return Finish(file, name, nullptr, error);
  }
  return false;
}

bool GiveSecondName(const std::string& existing, const std::string& secondName, int& error) {
  Before("GetFileAttributesW");
  const DWORD attributes = GetFileAttributesW(Wide(existing).c_str());
  // A folder is turned away before any link or copy is tried, with the same code that FolderError
  // returns.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = ERROR_ACCESS_DENIED;
    return false;
  }
  Before("CreateHardLinkW");
  if (CreateHardLinkW(Wide(secondName).c_str(), Wide(existing).c_str(), nullptr)) return true;
  // A file system without hard links (FAT, many network shares): a copy,
  // of the link itself where it is one.
  Before("CopyFileExW");
  // The existing name comes first here but second in CreateHardLinkW. COPY_FILE_FAIL_IF_EXISTS
  // protects a secondName already in use, and the error reported is the copy's, not the link's.
  if (CopyFileExW(Wide(existing).c_str(), Wide(secondName).c_str(), nullptr, nullptr, nullptr,
                  COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK)) {
    return true;
  }
  error = LastError();
  return false;
}

bool Rename(const std::string& from, const std::string& to, int& error) {
  Before("MoveFileExW");
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  error = LastError();
  return false;
}

bool Remove(const std::string& name, int& error) {
  Before("DeleteFileW");
  if (DeleteFileW(Wide(name).c_str())) return true;
  const DWORD code = GetLastError();
  // A file already gone is what the caller wanted, so it counts as removed.
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  error = static_cast<int>(code);
  return false;
}

bool List(std::string_view prefix, std::vector<std::string>& names, int& error) {
  WIN32_FIND_DATAW found;
  Before("FindFirstFileW");
  const HANDLE search = FindFirstFileW((Wide(prefix) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // No match at all is an empty list, not a failure; names is left as it was, since matches are
    // only appended.
    if (code == ERROR_FILE_NOT_FOUND) return true;
    error = static_cast<int>(code);
    return false;
  }
  do {
    std::string name;
    bool narrow = true;
    for (const wchar_t* c = found.cFileName; *c != L'\0'; ++c) {
      // A character from 0x80 up would be altered by the cast to char, so a name holding one is
      // left out of the list.
      narrow = narrow && *c < 0x80;
      name += static_cast<char>(*c);
    }
    // The prefix is checked again because the system's matching ignores case and may also match a
    // file's short name.
    if (narrow && std::string_view(name).starts_with(prefix)) names.push_back(name);
    Before("FindNextFileW");
  } while (FindNextFileW(search, &found));
  Before("FindClose");
  FindClose(search);
  return true;
}

bool ReadSmallFile(const std::string& name, std::size_t limit, std::string& bytes, int& error) {
  Before("CreateFileW");
  // Sharing for reading only makes the open fail while another handle has the file open for
  // writing.
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastError();
    return false;
  }
  bytes.clear();
  bool done = true;
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    Before("ReadFile");
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      error = LastError();
      done = false;
      break;
    }
    // A successful read of 0 bytes is the end of the file.
    if (got == 0) break;
    bytes.append(chunk, got);
    // Checked after appending, so a file of exactly limit bytes passes and bytes may exceed limit
    // when the call fails.
    if (bytes.size() > limit) {
      error = ERROR_FILE_TOO_LARGE;
      done = false;
      break;
    }
  }
  Before("CloseHandle");
  CloseHandle(file);
  return done;
}

void FlushFolder() {}

bool LockFolder() {
  if (FolderMutex == nullptr) {
    wchar_t folder[MAX_PATH + 1];
    Before("GetFullPathNameW");
    const DWORD length = GetFullPathNameW(L".", MAX_PATH + 1, folder, nullptr);
    // For a path too long for the buffer the call returns the size it needs, so a length above
    // MAX_PATH means folder was not filled.
    if (length == 0 || length > MAX_PATH) return false;
    // A mutex name may hold any character but the backslash.
    std::wstring name = L"Local\\planeframe-report-";
    for (DWORD i = 0; i < length; ++i) {
      const wchar_t c = folder[i];
      // Backslashes become slashes and A to Z lower case, so that spellings of one path share a
      // mutex: C:\Work\Out and c:\work\out both give c:/work/out.
      name += c == L'\\' ? L'/' : (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
    }
    Before("CreateMutexW");
    // If another process already made the mutex, this opens that one. FALSE leaves it unowned, so
    // ownership comes only from the wait below.
    FolderMutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (FolderMutex == nullptr) return false;
  }
  Before("WaitForSingleObject");
  // A thread that holds the mutex may take it again, but each successful LockFolder then needs its
  // own UnlockFolder, called on the same thread.
  const DWORD waited = WaitForSingleObject(FolderMutex, INFINITE);
  // An abandoned mutex is taken all the same: its holder has ended.
  return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void UnlockFolder() {
  if (FolderMutex == nullptr) return;
  Before("ReleaseMutex");
  ReleaseMutex(FolderMutex);
}

long ProcessNumber() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessRuns(long number) {
  if (number <= 0) return false;
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(number));
  // Access denied means that the process exists but may not be opened; other failures count as not
  // running.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  // An ended process can still be opened while someone holds a handle to it, so opening proves
  // nothing. Its handle is signalled once it ends, so a wait of 0 times out only while it runs.
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

}  // namespace planeframe::folder
