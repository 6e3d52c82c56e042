#pragma once
// Which file a name leads to, so that two spellings (a hard link, another case, a folder named
// twice) are told to be the same file.
#include <cstdint>
#include <string>

namespace platform {

// Which file an open file is, whatever its name is now.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a name stands for, and which file when it is one.
struct PathEntry {
  enum Kind { None, Regular, Other } kind = None;  // Other: a folder, device, FIFO, link, ...
  FileIdentity identity;                           // of a regular file only
};

// Looks at path without opening what it names for reading or writing. With followLinks false a
// link at path (on Windows any reparse point) is Other itself; with it true the file it leads to
// is looked at. None when nothing is there or it cannot be looked at.
PathEntry EntryAt(const std::string& path, bool followLinks);

}  // namespace platform
