#pragma once
// What root writes into or runs must be out of other users' reach: no user but root and the
// process's own may have placed a symbolic link on the way to it, nor, for what it runs, be able
// to change the file or a folder above it (the rule of sshd's StrictModes). On Windows rights
// are no modes and owners of this kind: nothing is refused there, and a folder is its path.
#include <cstdint>
#include <string>

#include "platform/base/NativeHandle.h"
#include "platform/files/Files.h"

namespace platform {

// Why a user other than root and the process's own could change the file at path: it, a folder
// on the way to it (the top one included) or a symbolic link met there belongs to another user,
// or it or such a folder may be written by group or others (a sticky folder such as /tmp counts
// as kept: others may add names to it but not replace ours). Empty when nobody else can, when the
// file cannot be reached, and always on Windows. The text names the file or folder and its mode,
// e.g. "/opt/q/QUELT.ini can be written by users other than its owner (mode 0666)".
std::string ChangeableByOthers(const std::string& path);

// A folder opened once to write files into it by their names, whatever is done to its path
// afterwards. On Linux its path is walked one name at a time; a symbolic link on the way is
// followed only when another user cannot have placed it or can no longer swap it: the link
// belongs to root or to the process's own user, and so does the folder that holds it, which
// nobody else may write (or whose sticky bit keeps others from replacing a link they do not own).
class WriteFolder {
 public:
  WriteFolder() = default;
  WriteFolder(const WriteFolder&) = delete;
  WriteFolder& operator=(const WriteFolder&) = delete;

  // path ends with its delimiter, or is empty for the current folder. False with the reason;
  // refused, when given, tells a link refused by the rule above from any other failure.
  bool Open(const std::string& path, std::string& error, bool* refused = nullptr);
  // The full name of a file in it, for messages.
  std::string PathOf(const std::string& name) const { return path_ + name; }

  // The verbs of Files.h on names in the folder.
  File CreateOwnFile(const std::string& name) const;
  bool RenameReplace(const std::string& from, const std::string& to) const;
  bool RemoveFile(const std::string& name) const;

 private:
  NativeHandle handle_;  // Linux: the folder's descriptor
  std::string path_;
};

}  // namespace platform
