#pragma once
// Text of the system's code page where a file must hold UTF-8 (the metrics file).
#include <string>

namespace platform {

// Windows: the ANSI code page's bytes as UTF-8. Linux: the bytes as they are (the system's text
// is UTF-8 there, and what is not stays for the reader to mend).
std::string SystemTextToUtf8(const std::string& text);

}  // namespace platform
