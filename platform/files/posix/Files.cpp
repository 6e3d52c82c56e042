#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/posix/UniqueFd.h"
#include "platform/files/posix/FilesAt.h"
#include "platform/files/common/RandomLetters.h"

namespace platform {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// No sharing: an advisory exclusive lock, taken without waiting, that every open of ours takes.
bool Locked(const posix::UniqueFd& fd) { return fd && flock(fd.Get(), LOCK_EX | LOCK_NB) == 0; }

// What the opens of the log look at: the size of an open regular file, or -1 (errno set) for
// anything else; with own, also -1 for a file that is not ours alone (another owner, or a second
// name that somebody may have made to have our lines appended to their target). statx spares
// the path walk that fstat makes of its empty path here, on every line.
std::int64_t RegularFileSize(int fd, bool own) {
  struct stat old;
  struct statx info;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_NLINK | STATX_UID, &info) == 0) {
    old.st_mode = info.stx_mode;
    old.st_size = static_cast<off_t>(info.stx_size);
    old.st_nlink = info.stx_nlink;
    old.st_uid = info.stx_uid;
  } else if (errno != ENOSYS || fstat(fd, &old) != 0) {
    return -1;
  }
  if (!S_ISREG(old.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  if (own && (old.st_nlink != 1 || old.st_uid != geteuid())) {
    errno = old.st_nlink != 1 ? EMLINK : EPERM;
    return -1;
  }
  return old.st_size;
}

// The log, opened with flags, locked, and kept only when it is a regular file (and, with own, one
// of ours alone). A link at the path is never followed, and O_NONBLOCK keeps a planted FIFO from
// blocking the open.
File OpenLogFile(const std::string& path, int flags, std::int64_t* size, bool own) {
  posix::UniqueFd fd(open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!Locked(fd)) return File();
  std::int64_t found = RegularFileSize(fd.Get(), own);
  if (found < 0) return File();
  if (size != nullptr) *size = found;
  return File(fd.Release());
}

}  // namespace

bool File::Seek(std::int64_t position) {
  return IsOpen() && lseek(Fd(NativeHandle()), position, SEEK_SET) == position;
}

bool File::Truncate(std::int64_t size) {
  return IsOpen() && ftruncate(Fd(NativeHandle()), static_cast<off_t>(size)) == 0;
}

std::size_t File::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (IsOpen() && done < count) {
    ssize_t n = read(Fd(NativeHandle()), static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t File::Write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (IsOpen() && done < count) {
    ssize_t n = write(Fd(NativeHandle()), static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

File OpenShareNone(const std::string& path, std::int64_t* size) {
  // Appending: every write goes to the end, where the size says, without a seek.
  return OpenLogFile(path, O_RDWR | O_CREAT | O_APPEND, size, true);
}

File OpenReadShareNone(const std::string& path, std::int64_t* size) {
  return OpenLogFile(path, O_RDONLY, size, false);
}

File OpenToReadShareNone(const std::string& path, std::int64_t* size) {
  File file = OpenShareNone(path, size);
  if (file.IsOpen() || (errno != EACCES && errno != EPERM && errno != EROFS)) return file;
  return OpenReadShareNone(path, size);
}

File CreateOwnFile(const std::string& path) { return posix::CreateOwnFileAt(AT_FDCWD, path); }

File posix::CreateOwnFileAt(int folder, const std::string& name) {
  // A link planted at the path is not followed, and whatever is there must be a regular file of
  // ours with no other name before it is emptied; O_NONBLOCK keeps a planted FIFO from blocking.
  posix::UniqueFd fd(
      openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd) return File();
  struct stat info;
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      info.st_nlink != 1) {
    errno = EPERM;
    return File();
  }
  if (!Locked(fd) || ftruncate(fd.Get(), 0) != 0) return File();
  return File(fd.Release());
}

File CreateNewFileFor(const std::string& path, const File& source) {
  struct stat from;
  if (!source.IsOpen() || fstat(Fd(source.NativeHandle()), &from) != 0) return File();
  // O_EXCL fails at whatever is at the path, a link too; the umask can only take more away.
  posix::UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          from.st_mode & (S_IRUSR | S_IWUSR)));
  if (!Locked(fd)) return File();
  return File(fd.Release());
}

FileIdentity IdentityOf(const File& file) {
  struct stat info;
  if (!file.IsOpen() || fstat(Fd(file.NativeHandle()), &info) != 0) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool RemoveFileIfSame(const std::string& path, const FileIdentity& identity) {
  // A file system gives a new file the number of one deleted just before: another user's file at
  // the name is told by its owner.
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                   static_cast<std::uint64_t>(info.st_ino)} != identity) {
    return false;
  }
  return unlink(path.c_str()) == 0;
}

File CreateScratchFile(const std::string& folder, const std::string& prefix) {
  // Created new with a name nobody could foresee, for the owner alone, and unnamed at once: the
  // data stays with the descriptor, and the system removes it with the last close.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = folder + prefix + RandomLetters(12) + ".tmp";
    posix::UniqueFd fd(
        open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) continue;
      return File();
    }
    if (unlink(path.c_str()) != 0) return File();
    return File(fd.Release());
  }
  return File();
}

bool NamesNoFile(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: a new link fails when the name is taken.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace platform
