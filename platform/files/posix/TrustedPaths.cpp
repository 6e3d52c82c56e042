#include "platform/files/TrustedPaths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/posix/UniqueFd.h"
#include "platform/files/posix/FilesAt.h"

namespace platform {
namespace {

using posix::UniqueFd;

// The system's own limit on links followed in one path.
constexpr int kMostLinks = 40;

// Looks at one entry met on the way (a folder, a symbolic link or the final file, each as it is
// itself) with the folder that holds it; the reason to stop there, or empty to go on.
using Visit = std::function<std::string(const std::string& shown, const struct stat& entry,
                                        const struct stat& holder)>;

std::deque<std::string> Names(const std::string& path) {
  std::deque<std::string> names;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at && path.compare(at, end - at, ".") != 0)
      names.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string SystemText(const std::string& shown) { return shown + ": " + std::strerror(errno); }

// Walks path one name at a time as the system would, links included, handing every entry to
// visit; the final entry's descriptor (O_PATH), or none with the reason.
UniqueFd Walk(const std::string& path, const Visit& visit, std::string& error) {
  bool absolute = !path.empty() && path.front() == '/';
  std::string shown = absolute ? "/" : "";
  UniqueFd at(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat here;
  if (!at || fstat(at.Get(), &here) != 0) {
    error = SystemText(absolute ? "/" : ".");
    return {};
  }
  if (absolute && !(error = visit("/", here, here)).empty()) return {};
  std::deque<std::string> names = Names(path);
  int links = 0;
  while (!names.empty()) {
    std::string name = std::move(names.front());
    names.pop_front();
    std::string entryShown = Joined(shown, name);
    UniqueFd next(openat(at.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat entry;
    if (!next || fstat(next.Get(), &entry) != 0) {
      error = SystemText(entryShown);
      return {};
    }
    if (!(error = visit(entryShown, entry, here)).empty()) return {};
    if (!S_ISLNK(entry.st_mode)) {
      at = std::move(next);
      here = entry;
      shown = std::move(entryShown);
      continue;
    }
    char target[PATH_MAX];
    ssize_t length = readlinkat(next.Get(), "", target, sizeof target);
    if (++links > kMostLinks || length <= 0 || length == static_cast<ssize_t>(sizeof target)) {
      errno = length <= 0 ? errno : ELOOP;
      error = SystemText(entryShown);
      return {};
    }
    std::string to(target, static_cast<std::size_t>(length));
    std::deque<std::string> more = Names(to);
    names.insert(names.begin(), more.begin(), more.end());
    if (to.front() == '/') {
      at = UniqueFd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!at || fstat(at.Get(), &here) != 0) {
        error = SystemText("/");
        return {};
      }
      // A fill, not a copy of "/": GCC 12 at -O3 takes the copy into shown for an overlapping one.
      shown.assign(1, '/');
    }
  }
  return at;
}

bool Trusted(uid_t owner) { return owner == 0 || owner == geteuid(); }

std::string Mode(const struct stat& entry) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(entry.st_mode & 07777));
  return text;
}

// Why another user could change an entry on the way to a file root runs or reads: its owner, or
// a write bit for group or others. A link's own mode means nothing, and a sticky folder (/tmp)
// keeps others from replacing what they do not own, though they may add names to it.
std::string Refusal(const std::string& shown, const struct stat& entry) {
  if (!Trusted(entry.st_uid)) {
    return shown + " belongs to another user than root (uid " + std::to_string(entry.st_uid) +
           ", mode " + Mode(entry) + ")";
  }
  bool kept = S_ISLNK(entry.st_mode) || (entry.st_mode & (S_IWGRP | S_IWOTH)) == 0 ||
              (S_ISDIR(entry.st_mode) && (entry.st_mode & S_ISVTX) != 0);
  if (kept) return {};
  return shown + " can be written by users other than its owner (mode " + Mode(entry) + ")";
}

}  // namespace

std::string ChangeableByOthers(const std::string& path) {
  std::string error, refusal;
  Visit strict = [&refusal](const std::string& shown, const struct stat& entry,
                            const struct stat&) {
    refusal = Refusal(shown, entry);
    return refusal;
  };
  // What cannot be reached is nobody's file; whoever opens it is told so.
  UniqueFd found = Walk(path, strict, error);
  return refusal;
}

bool WriteFolder::Open(const std::string& path, std::string& error, bool* refused) {
  path_ = path;
  bool untrusted = false;
  if (refused != nullptr) *refused = false;
  Visit links = [&untrusted](const std::string& shown, const struct stat& entry,
                             const struct stat& holder) {
    if (!S_ISLNK(entry.st_mode)) return std::string();
    bool holderKept = (holder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (holder.st_mode & S_ISVTX);
    if (Trusted(entry.st_uid) && Trusted(holder.st_uid) && holderKept) return std::string();
    untrusted = true;
    return "the symbolic link " + shown +
           " may have been placed by another user (it belongs to uid " +
           std::to_string(entry.st_uid) + ", its folder to uid " + std::to_string(holder.st_uid) +
           " with mode " + Mode(holder) + ")";
  };
  UniqueFd folder = Walk(path.empty() ? "." : path, links, error);
  if (refused != nullptr) *refused = untrusted;
  if (!folder) return false;
  struct stat info;
  if (fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    error = SystemText(path);
    return false;
  }
  handle_.Reset(folder.Release());
  return true;
}

File WriteFolder::CreateOwnFile(const std::string& name) const {
  return posix::CreateOwnFileAt(static_cast<int>(handle_.Get()), name);
}

bool WriteFolder::RenameReplace(const std::string& from, const std::string& to) const {
  int folder = static_cast<int>(handle_.Get());
  return renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

bool WriteFolder::RemoveFile(const std::string& name) const {
  return unlinkat(static_cast<int>(handle_.Get()), name.c_str(), 0) == 0;
}

}  // namespace platform
