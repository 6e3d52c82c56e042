#pragma once
// Names that another process cannot guess: letters from the system's random source.
#include <string>

namespace platform {

// count letters and digits, drawn anew on every call.
std::string RandomLetters(int count);

}  // namespace platform
