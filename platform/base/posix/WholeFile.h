#pragma once
// A small file read whole with plain system calls (the INI file, /proc and /etc files): the
// service then needs none of the stream library, whose set-up costs memory and time.
#include <cstddef>
#include <optional>
#include <string>

namespace platform::posix {

// The file's bytes, or nothing when it cannot be opened or read, is no regular file or holds more
// than maxSize bytes. Opening without blocking and checking the type keeps a FIFO or a device at
// the path from stalling us.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t maxSize = static_cast<std::size_t>(-1));

}  // namespace platform::posix
