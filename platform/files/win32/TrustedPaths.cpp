#include "platform/files/TrustedPaths.h"

namespace platform {

std::string ChangeableByOthers(const std::string&) { return {}; }

bool WriteFolder::Open(const std::string& path, std::string&, bool* refused) {
  path_ = path;
  if (refused != nullptr) *refused = false;
  return true;
}

// A reparse point at a name is refused, never followed, by the verbs themselves.
File WriteFolder::CreateOwnFile(const std::string& name) const {
  return platform::CreateOwnFile(PathOf(name));
}

bool WriteFolder::RenameReplace(const std::string& from, const std::string& to) const {
  return platform::RenameReplace(PathOf(from), PathOf(to));
}

bool WriteFolder::RemoveFile(const std::string& name) const {
  return platform::RemoveFile(PathOf(name));
}

}  // namespace platform
