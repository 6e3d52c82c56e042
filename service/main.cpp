// The process entry: prepare the host, create the module, run the host, inside one guard.
#include "host/HostSwitches.h"
#include "logging/Logger.h"
#include "service/ProcessEntry.h"
#include "service/QUELT_PingU.h"

namespace {

void PrepareHost(TServiceApplication& Application) { Application.PrepareHost(); }
void CreateModule(TServiceApplication& Application) { Application.CreateModule(QUELT_PingSrv); }
void RunHost(TServiceApplication& Application) { Application.RunHost(); }

}  // namespace

int main(int argc, char** argv) {
  TServiceApplication Application(host::MainArguments(argc, argv));
  int exitCode = RunGuarded(Application, {PrepareHost, CreateModule, RunHost});
  // A run that ended without a stop (shutdown, failed start) keeps its logger to the end: its
  // log gets no closing line, so the logger is not destroyed with the process's variables.
  static TLogger* const kept = ServiceLogger.release();
  (void)kept;
  return exitCode;
}
