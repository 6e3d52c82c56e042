// Test helper: qp_log_writer LOG MESSAGE...: a TLogger on LOG writes each message as one entry,
// between its opening and closing lines, as the service does.
#include "logging/writer/Logger.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TLogger logger(argv[1]);
  for (int i = 2; i < argc; ++i) logger.WriteEntry(argv[i]);
  return 0;
}
