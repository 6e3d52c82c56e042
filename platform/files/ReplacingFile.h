#pragma once
// A file written whole under a name of its own beside the file it replaces and then renamed over
// it, so that a reader sees the old file or the new one whole, a link at the name is replaced
// itself rather than written through, and no file there is ever truncated. Failures are reported
// by results, with the system's text for them.
#include <cstddef>
#include <string>

#include "platform/files/Files.h"
#include "platform/files/TrustedPaths.h"

namespace platform {

class ReplacingFile {
 public:
  // Creates temp (in path's folder) as CreateOwnFile does; not open on failure.
  ReplacingFile(std::string path, std::string temp);
  // The same with name and tempName in folder, which must outlive this.
  ReplacingFile(const WriteFolder& folder, std::string name, std::string tempName);
  // Removes the temporary file unless it has replaced path.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  // False when not all could be written; the first failure is kept.
  bool Write(const void* data, std::size_t count);
  // Renames the temporary file over path. False with the first failure's text ("Cannot create
  // <temp>: <why>", "Cannot write <temp>: ...", "Cannot replace <path>: ..."), with path left as
  // it was and nothing left at the temporary name.
  bool Replace(std::string& error);

  // A temporary name of its own beside path, unlikely to be anybody else's: path, a dot,
  // random letters and ".tmp".
  static std::string UniqueTempPath(const std::string& path);

 private:
  void Fail(const char* what, const std::string& name);
  // The verbs on path_ and temp_, in folder_ when there is one.
  File CreateTemp() const;
  bool RenameTemp() const;
  void RemoveTemp() const;
  std::string Shown(const std::string& name) const;

  const WriteFolder* folder_ = nullptr;
  std::string path_, temp_;
  File file_;
  std::string failure_;
  bool replaced_ = false;
};

}  // namespace platform
