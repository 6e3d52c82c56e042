#pragma once
// Writes to a pipe whose reader has gone.

namespace platform {

// From now on such a write fails with an error the writer can report (EPIPE) instead of ending
// the process without a word, as Linux does by default; Windows always fails the write.
void FailWritesToClosedPipes();

}  // namespace platform
