#pragma once
// The live log taken for a moment, as a write cycle takes it: for a reader that then reads the
// files without holding them and must find them as the writer leaves them.
#include <string>

// Opens the log as a write cycle does (with no sharing, creating a missing one) and releases it,
// moving it aside when it has reached the rotation size. Nothing is reported: a log that cannot be
// taken is left as it is.
void TakeLogForAMoment(const std::string& logPath);
