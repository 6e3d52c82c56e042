#include "platform/files/ReplacingFile.h"

#include "platform/base/OSError.h"
#include "platform/files/common/RandomLetters.h"

namespace platform {

ReplacingFile::ReplacingFile(std::string path, std::string temp)
    : path_(std::move(path)), temp_(std::move(temp)) {
  // Never through a link planted at the temporary name, never into somebody else's file.
  file_ = CreateTemp();
  if (!file_.IsOpen()) Fail("Cannot create", temp_);
}

ReplacingFile::ReplacingFile(const WriteFolder& folder, std::string name, std::string tempName)
    : folder_(&folder), path_(std::move(name)), temp_(std::move(tempName)) {
  file_ = CreateTemp();
  if (!file_.IsOpen()) Fail("Cannot create", temp_);
}

File ReplacingFile::CreateTemp() const {
  return folder_ != nullptr ? folder_->CreateOwnFile(temp_) : CreateOwnFile(temp_);
}

bool ReplacingFile::RenameTemp() const {
  return folder_ != nullptr ? folder_->RenameReplace(temp_, path_) : RenameReplace(temp_, path_);
}

void ReplacingFile::RemoveTemp() const {
  if (folder_ != nullptr) {
    folder_->RemoveFile(temp_);
  } else {
    RemoveFile(temp_);
  }
}

std::string ReplacingFile::Shown(const std::string& name) const {
  return folder_ != nullptr ? folder_->PathOf(name) : name;
}

ReplacingFile::~ReplacingFile() {
  if (replaced_) return;
  bool created = file_.IsOpen();
  file_.Close();
  if (created) RemoveTemp();
}

void ReplacingFile::Fail(const char* what, const std::string& name) {
  if (!failure_.empty()) return;
  int error = LastSystemError();
  failure_ = std::string(what) + " " + Shown(name) + ": " +
             (error != 0 ? SystemErrorText(error) : std::string("failed"));
}

bool ReplacingFile::Write(const void* data, std::size_t count) {
  if (!failure_.empty()) return false;
  if (file_.Write(data, count) == count) return true;
  Fail("Cannot write", temp_);
  return false;
}

bool ReplacingFile::Replace(std::string& error) {
  if (failure_.empty()) {
    file_.Close();
    if (RenameTemp()) {
      replaced_ = true;
      return true;
    }
    Fail("Cannot replace", path_);
    RemoveTemp();
    replaced_ = true;  // nothing left to remove
  }
  error = failure_;
  return false;
}

std::string ReplacingFile::UniqueTempPath(const std::string& path) {
  return path + "." + RandomLetters(12) + ".tmp";
}

}  // namespace platform
