// The folder's system calls on POSIX systems; see report/folder_calls.h.
#include "report/folder_calls.h"

#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace planeframe::folder {

// Does the report folder's file work through POSIX calls on the current directory. Functions that
// can fail return false and leave an errno value in error, except LockFolder, which only returns
// false. A new file is created exclusively, filled by WriteAll and handed to Finish, and is
// unlinked again if a step fails. The hook hears a call's name just before the call: Before
// ignores its answer, while Refused turns a nonzero one into a failure of that call. LockFolder
// and UnlockFolder share the descriptor FolderLock.
int (*BeforeSystemCall)(const char* call) = nullptr;

namespace {

void Before(const char* call) {
  if (BeforeSystemCall != nullptr) BeforeSystemCall(call);
}

// For a call that changes the folder: true, with errno set, when the tests'
// hook refuses it.
bool Refused(const char* call) {
  // The hook answers with an errno value, 0 letting the call go ahead. ENOSPC for "create" makes
  // WriteNewFile fail with ENOSPC without open being called.
  const int error = BeforeSystemCall != nullptr ? BeforeSystemCall(call) : 0;
  if (error == 0) return false;
  errno = error;
  return true;
}

void Fill(const struct stat& status, Entry& entry) {
  // A link shows as Link only if status came from lstat, as in Examine; stat would describe its
  // target.
  entry.kind = S_ISREG(status.st_mode)   ? EntryKind::File
               : S_ISLNK(status.st_mode) ? EntryKind::Link
               : S_ISDIR(status.st_mode) ? EntryKind::Folder
                                         : EntryKind::Other;
  // Inode numbers repeat from one file system to another, so SameFile needs the device as well.
  entry.device = static_cast<std::uint64_t>(status.st_dev);
  entry.number = static_cast<std::uint64_t>(status.st_ino);
  entry.permissions = static_cast<unsigned>(status.st_mode & 0777);
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  // write may take fewer bytes than offered: of 100 bytes with 60 taken, the next turn offers the
  // last 40. Empty bytes succeed without a call.
  while (!bytes.empty()) {
    Before("write");
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so EIO stands in, and stopping here keeps the loop from
      // turning forever.
      error = n == 0 ? EIO : errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes and closes a new file; on failure removes it again.
bool Finish(int fd, const std::string& name, Entry* entry, int& error) {
  bool done = true;
  Before("fsync");
  if (fsync(fd) != 0) {
    error = errno;
    done = false;
  }
  struct stat status;
  if (done && entry != nullptr) {
    Before("fstat");
    // Asking the descriptor, not the name, describes the very file just written, even if the name
    // has since passed to another.
    if (fstat(fd, &status) == 0) {
      Fill(status, *entry);
    } else {
      error = errno;
      done = false;
    }
  }
  Before("close");
  // close comes first in the condition so that it runs after a failure too; done then keeps the
  // earlier error from being overwritten.
  if (close(fd) != 0 && done && errno != EINTR) {
    error = errno;
    done = false;
  }
  if (!done) {
    if (!Refused("unlink")) unlink(name.c_str());
  }
  return done;
}

// A copy of the file or link existing under the new name secondName.
bool Copy(const std::string& existing, const std::string& secondName, int& error) {
  struct stat status;
  Before("lstat");
  if (lstat(existing.c_str(), &status) != 0) {
    error = errno;
    return false;
  }
  if (S_ISLNK(status.st_mode)) {
    // One byte more than lstat reported reveals a target that has grown since: for 10 bytes the
    // buffer holds 11, and a result of 11 means the target may be cut off, hence EAGAIN.
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    Before("readlink");
    const ssize_t n = readlink(existing.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      error = n < 0 ? errno : EAGAIN;
      return false;
    }
    target.resize(static_cast<std::size_t>(n));
    if (Refused("symlink") || symlink(target.c_str(), secondName.c_str()) != 0) {
      error = errno;
      return false;
    }
    return true;
  }
  if (!S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : EPERM;
    return false;
  }
  Before("open");
  const int from = open(existing.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from < 0) {
    error = errno;
    return false;
  }
  // Mode 0600 keeps other users out until fchmod sets the final permissions, and O_EXCL makes an
  // existing secondName fail with EEXIST instead of being overwritten.
  const int to = Refused("create") ? -1
                 : open(secondName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (to < 0) {
    error = errno;
    Before("close");
    close(from);
    return false;
  }
  bool done = true;
  Before("fchmod");
  if (fchmod(to, status.st_mode & 07777) != 0) {
    error = errno;
    done = false;
  }
  char chunk[65536];
  while (done) {
    Before("read");
    const ssize_t n = read(from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      done = false;
    }
    if (n <= 0) break;
    done = WriteAll(to, std::string_view(chunk, static_cast<std::size_t>(n)), error);
  }
  Before("close");
  close(from);
  if (!done) {
    Before("close");
    close(to);
    if (!Refused("unlink")) unlink(secondName.c_str());
    return false;
  }
  return Finish(to, secondName, nullptr, error);
}

// Descriptor of the folder, opened by the first LockFolder and then kept open; -1 until then.
int FolderLock = -1;

}  // namespace

bool SameFile(const Entry& one, const Entry& other) {
  return one.kind != EntryKind::Missing && other.kind != EntryKind::Missing &&
         one.device == other.device && one.number == other.number;
}

bool Examine(const std::string& name, Entry& entry, int& error) {
  struct stat status;
  Before("lstat");
  if (lstat(name.c_str(), &status) != 0) {
    // A missing name is an answer, not a failure: the caller gets true and a default entry.
    if (errno == ENOENT) {
      entry = Entry{};
      return true;
    }
    error = errno;
    return false;
  }
  Fill(status, entry);
  return true;
}

bool MayWrite(const std::string& name, int& error) {
  Before("access");
  if (access(name.c_str(), W_OK) == 0 || errno == ENOENT) return true;
  error = errno;
  return false;
}

int FolderError() { return EISDIR; }

bool WriteNewFile(const std::string& name, std::string_view bytes, const unsigned* permissions,
                  Entry& entry, int& error) {
  const int fd = Refused("create")
                     ? -1
                     : open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool done = true;
  if (permissions != nullptr) {
    Before("fchmod");
    // open's mode is cut by the umask, fchmod's is not: under umask 022, 0666 would otherwise end
    // as 0644.
    if (fchmod(fd, static_cast<mode_t>(*permissions & 0777)) != 0) {
      error = errno;
      done = false;
    }
  }
  if (done) done = WriteAll(fd, bytes, error);
  if (!done) {
    Before("close");
    close(fd);
    if (!Refused("unlink")) unlink(name.c_str());
    return false;
  }
  return Finish(fd, name, &entry, error);
}

bool CreateUniqueFile(std::string_view prefix, std::string_view suffix, std::string_view bytes,
                      std::string& name, int& error) {
  // mkostemps replaces the six X in place, so name then holds the real file name; the suffix
  // length tells it where they end.
  name = std::string(prefix) + "XXXXXX" + std::string(suffix);
  const int fd =
      Refused("mkostemps") ? -1 : mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  if (!WriteAll(fd, bytes, error)) {
    Before("close");
    close(fd);
    if (!Refused("unlink")) unlink(name.c_str());
    return false;
  }
  return Finish(fd, name, nullptr, error);
}

bool GiveSecondName(const std::string& existing, const std::string& secondName, int& error) {
  // linkat without AT_SYMLINK_FOLLOW names the link itself, not its target.
  if (!Refused("linkat") &&
      linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, secondName.c_str(), 0) == 0) {
    return true;
  }
  error = errno;
  // A file system without hard links, or a file mounted on its own: a copy.
  if (error == EEXIST || error == ENOENT) return false;
  // When the copy succeeds, error still holds linkat's code, so callers must go by the result.
  return Copy(existing, secondName, error);
}

bool Rename(const std::string& from, const std::string& to, int& error) {
  if (!Refused("rename") && rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

bool Remove(const std::string& name, int& error) {
  // ENOENT counts as success only when unlink itself reports it; a refusal by the hook fails
  // whatever its code.
  if (!Refused("unlink") && (unlink(name.c_str()) == 0 || errno == ENOENT)) return true;
  error = errno;
  return false;
}

bool List(std::string_view prefix, std::vector<std::string>& names, int& error) {
  Before("opendir");
  DIR* folder = opendir(".");
  if (folder == nullptr) {
    error = errno;
    return false;
  }
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    Before("readdir");
    const dirent* entry = readdir(folder);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  error = errno;
  Before("closedir");
  closedir(folder);
  return error == 0;
}

bool ReadSmallFile(const std::string& name, std::size_t limit, std::string& bytes, int& error) {
  Before("open");
  // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO.
  const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bytes.clear();
  bool done = true;
  char chunk[4096];
  for (;;) {
    Before("read");
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      done = false;
    }
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // Exactly limit bytes still pass; with a limit of 10, an 11-byte file gives EFBIG.
    if (bytes.size() > limit) {
      error = EFBIG;
      done = false;
      break;
    }
  }
  Before("close");
  close(fd);
  return done;
}

void FlushFolder() {
  Before("open");
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Before("fsync");
  fsync(fd);
  Before("close");
  close(fd);
}

bool LockFolder() {
  if (FolderLock < 0) {
    Before("open");
    FolderLock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderLock < 0) return false;
  }
  for (;;) {
    Before("flock");
    // The lock belongs to the open descriptor, so locking again while holding it returns at once
    // and a single UnlockFolder releases it.
    if (flock(FolderLock, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void UnlockFolder() {
  if (FolderLock < 0) return;
  Before("flock");
  flock(FolderLock, LOCK_UN);
}

long ProcessNumber() { return static_cast<long>(getpid()); }

bool ProcessRuns(long number) {
  // Signal 0 only tests for the process, and EPERM means it exists under another user. Zero and
  // negative numbers must be kept out, since kill takes them for process groups.
  return number > 0 && (kill(static_cast<pid_t>(number), 0) == 0 || errno == EPERM);
}

}  // namespace planeframe::folder
