// Replacing files whole, in three steps: every new file written completely
// under a temporary name (nothing the user sees has changed yet); then each
// old file given a second name and the new one renamed over it, going back
// to the old ones if any rename fails; then the second names dropped. The
// system calls of each step are the few routines at the top, one set per
// operating system.
#include "report/replace_files.h"

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace planeframe {
namespace {

#if defined(_WIN32)

std::wstring Wide(const std::string& name) { return std::wstring(name.begin(), name.end()); }

int LastError() { return static_cast<int>(GetLastError()); }

// Whether the file exists and whether it is a folder; a file that may not
// be replaced (read-only) is refused with its error.
bool Examine(const char* name, bool forWriting, bool& exists, bool& folder, int& error) {
  const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  folder = exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!exists) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    error = static_cast<int>(code);
    return false;
  }
  if (forWriting && (folder || (attributes & FILE_ATTRIBUTE_READONLY) != 0)) {
    error = ERROR_ACCESS_DENIED;
    return false;
  }
  return true;
}

// Writes bytes into a new file with a name of its own beside name, flushed
// to the disk and closed; fills temporary with that name.
bool WriteTemporary(const char* name, const std::string& bytes, std::string& temporary,
                    int& error) {
  static unsigned counter = 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = std::string(name) + "." + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter) + ".tmp";
    file = CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    error = LastError();
    temporary.clear();
    return false;
  }
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  bool written = true;
  while (written && left > 0) {
    DWORD chunk = left < 0x40000000u ? static_cast<DWORD>(left) : 0x40000000u;
    DWORD done = 0;
    written = WriteFile(file, next, chunk, &done, nullptr) && done > 0;
    next += done;
    left -= done;
  }
  if (!written || !FlushFileBuffers(file)) {
    error = LastError();
    if (error == 0) error = ERROR_WRITE_FAULT;
    CloseHandle(file);
    DeleteFileW(Wide(temporary).c_str());
    return false;
  }
  if (!CloseHandle(file)) {
    error = LastError();
    DeleteFileW(Wide(temporary).c_str());
    return false;
  }
  return true;
}

// Gives the existing file name the second name backup: a link where the
// file system has them (linked), so that name never disappears; otherwise,
// or when the file is to go (removing), a rename.
bool KeepAside(const char* name, const std::string& backup, bool removing, bool& linked,
               int& error) {
  linked = !removing && CreateHardLinkW(Wide(backup).c_str(), Wide(name).c_str(), nullptr);
  if (linked) return true;
  if (MoveFileExW(Wide(name).c_str(), Wide(backup).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  error = LastError();
  return false;
}

bool MoveOver(const std::string& from, const char* to, int& error) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  error = LastError();
  return false;
}

void RemoveQuietly(const std::string& name) { DeleteFileW(Wide(name).c_str()); }

// MOVEFILE_WRITE_THROUGH has already put every rename on the disk.
void FlushFolder() {}

#else

// Whether the file exists and whether it is a folder; a file to be written
// that is a folder, or that this process may not write, is refused with its
// error as opening it for writing would be.
bool Examine(const char* name, bool forWriting, bool& exists, bool& folder, int& error) {
  struct stat status;
  exists = lstat(name, &status) == 0;
  folder = exists && S_ISDIR(status.st_mode);
  if (!exists) {
    if (errno == ENOENT) return true;
    error = errno;
    return false;
  }
  if (forWriting && folder) {
    error = EISDIR;
    return false;
  }
  if (forWriting && access(name, W_OK) != 0 && errno != ENOENT) {
    error = errno;
    return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, next, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    next += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes bytes into a new file with a name of its own beside name, with the
// permissions the old file had (or a new file would get), flushed to the
// disk and closed; fills temporary with that name.
bool WriteTemporary(const char* name, const std::string& bytes, std::string& temporary,
                    int& error) {
  temporary = std::string(".") + name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    temporary.clear();
    return false;
  }
  struct stat old;
  mode_t mode;
  if (stat(name, &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool done = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!done) error = errno;
  if (close(fd) != 0 && done && errno != EINTR) {
    error = errno;
    done = false;
  }
  if (!done) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Gives the existing file name the second name backup: a hard link where
// the file system has them (linked), so that name never disappears;
// otherwise, or when the file is to go (removing), a rename.
bool KeepAside(const char* name, const std::string& backup, bool removing, bool& linked,
               int& error) {
  linked = !removing && link(name, backup.c_str()) == 0;
  if (linked) return true;
  if (rename(name, backup.c_str()) == 0) return true;
  error = errno;
  return false;
}

bool MoveOver(const std::string& from, const char* to, int& error) {
  if (rename(from.c_str(), to) == 0) return true;
  error = errno;
  return false;
}

void RemoveQuietly(const std::string& name) { unlink(name.c_str()); }

// The renames are entries of the folder: they last through a power cut only
// once the folder itself is flushed. A file system that cannot flush a
// folder keeps them all the same.
void FlushFolder() {
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

#endif

struct Pending {
  const FileReplacement* file;
  bool exists = false;
  bool folder = false;
  std::string temporary;  // the new bytes, complete on the disk
  std::string backup;     // a second name of the old file while renames run
  bool asideDone = false;
  bool linked = false;  // the second name is a link: name still holds the old file
  bool moved = false;
};

// Puts every file touched so far back as it was and removes what is left of
// the new ones.
void GoBack(std::vector<Pending>& pending) {
  for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
    int ignored = 0;
    if (p->asideDone && p->linked && !p->moved) {
      RemoveQuietly(p->backup);
    } else if (p->asideDone) {
      MoveOver(p->backup, p->file->name, ignored);
    } else if (p->moved) {
      RemoveQuietly(p->file->name);
    }
    if (!p->temporary.empty() && !p->moved) RemoveQuietly(p->temporary);
  }
}

}  // namespace

ReplaceFailure ReplaceFiles(std::span<const FileReplacement> files) {
  std::vector<Pending> pending;
  pending.reserve(files.size());

  // Every new file complete under its temporary name; nothing changed yet.
  for (const FileReplacement& file : files) {
    Pending& p = pending.emplace_back();
    p.file = &file;
    const bool writing = file.bytes != nullptr;
    int error = 0;
    if (!Examine(file.name, writing, p.exists, p.folder, error) ||
        (writing && !WriteTemporary(file.name, *file.bytes, p.temporary, error))) {
      GoBack(pending);
      return {file.name, !writing, error};
    }
  }

  // Each old file kept under a second name, then replaced or removed.
  for (Pending& p : pending) {
    const bool writing = p.file->bytes != nullptr;
    if (!p.exists || p.folder) {
      if (!writing) continue;  // nothing to remove, or a folder left alone
    } else {
      p.backup = (writing ? p.temporary : "." + std::string(p.file->name)) + ".old";
      int error = 0;
      if (!KeepAside(p.file->name, p.backup, !writing, p.linked, error)) {
        GoBack(pending);
        return {p.file->name, !writing, error};
      }
      p.asideDone = true;
    }
    if (writing) {
      int error = 0;
      if (!MoveOver(p.temporary, p.file->name, error)) {
        GoBack(pending);
        return {p.file->name, false, error};
      }
      p.moved = true;
    }
  }

  for (const Pending& p : pending) {
    if (p.asideDone) RemoveQuietly(p.backup);
  }
  FlushFolder();
  return {};
}

}  // namespace planeframe
