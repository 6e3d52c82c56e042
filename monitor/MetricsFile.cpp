/*
 * Replaces a file whole by writing a neighbour and renaming it over the target; the result is the
 * text of the failure, if any.
 */
#include "monitor/MetricsFile.h"

#include "platform/base/OSError.h"
#include "platform/files/Files.h"

namespace monitor {
namespace {

std::string Failure(const std::string& what, const std::string& path) {
  // Taken first, since a later system call could overwrite the code.
  int error = platform::LastSystemError();
  return what + " " + path + ": " +
         (error != 0 ? platform::SystemErrorText(error) : std::string("failed"));
}

}  // namespace

std::string MetricsTempPath(const std::string& path) { return path + ".tmp"; }

std::string WriteMetricsFile(const std::string& path, const std::string& text) {
  std::string temp = MetricsTempPath(path);
  std::string failure;
  {
    // Never through a link planted at the temporary name, never into somebody else's file.
    platform::File file = platform::CreateOwnFile(temp);
    if (!file.IsOpen()) return Failure("Cannot create", temp);
    if (file.Write(text.data(), text.size()) != text.size())
      failure = Failure("Cannot write", temp);
  }
  // The block above has closed the file, so no open handle stands in the way of the rename.
  if (failure.empty() && !platform::RenameReplace(temp, path))
    failure = Failure("Cannot replace", path);
  // Comes after the text is built, so that a failed removal cannot change the reported error.
  if (!failure.empty()) platform::RemoveFile(temp);
  return failure;
}

}  // namespace monitor
