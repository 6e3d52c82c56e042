#pragma once
// Paths handed to the wide-character calls, so that any name the file system holds is reached.
#include <string>

namespace platform {

// The path in UTF-16 from the process's code page (UTF-8 for the programs that declare it).
std::wstring WidePath(const std::string& path);
// A name the system gave back, in the process's code page.
std::string NarrowPath(const std::wstring& path);

}  // namespace platform
