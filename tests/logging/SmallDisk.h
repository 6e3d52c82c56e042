#pragma once
// A folder on a small file system of the test's own, which the test may fill to the last byte.
#include <string>

class SmallDisk {
 public:
  SmallDisk();  // Linux: a tmpfs in the test's own mount namespace; Windows: QP_SMALL_DISK
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // The folder with its trailing delimiter; empty when there is none here, and then why.
  const std::string& Folder() const { return folder_; }
  const std::string& Missing() const { return missing_; }

 private:
  std::string folder_;
  std::string missing_;
  std::string mountPoint_;  // what the destructor unmounts, when this mounted it
};
