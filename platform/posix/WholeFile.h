#pragma once
// A small system file (/proc, /etc) read whole with plain system calls: the service's start
// then needs none of the stream library, whose set-up costs memory and time.
#include <string>

namespace platform::posix {

// The file's bytes; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& contents);

}  // namespace platform::posix
