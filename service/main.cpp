// The process entry: prepare the host, create the module, run the host, inside one guard.
#include <string>
#include <utility>
#include <vector>

#include "host/HostSwitches.h"
#include "logging/writer/Logger.h"
#include "service/ProcessEntry.h"
#include "service/QUELT_PingU.h"
#include "service/ServiceOptions.h"

namespace {

void PrepareHost(TServiceApplication& Application) { Application.PrepareHost(); }
void CreateModule(TServiceApplication& Application) { Application.CreateModule(QUELT_PingSrv); }
void RunHost(TServiceApplication& Application) { Application.RunHost(); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = host::MainArguments(argc, argv);
  // --help, --version and --check answer and end: nothing is started, installed or written.
  service::ServiceOptions options = service::ParseServiceOptions(arguments);
  if (options.command != service::ServiceCommand::Host) return service::RunServiceCommand(options);
  TServiceApplication Application(std::move(arguments));
  int exitCode = RunGuarded(Application, {PrepareHost, CreateModule, RunHost});
  // A run that ended without a stop (shutdown, failed start) keeps its logger to the end: its
  // log gets no closing line, so the logger is not destroyed with the process's variables.
  static TLogger* const kept = ServiceLogger.release();
  (void)kept;
  return exitCode;
}
