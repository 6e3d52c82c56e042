// The process entry: prepare the host, create the module, run the host, inside one guard.
#include "service/ProcessEntry.h"
#include "service/QUELT_PingU.h"

namespace {

void PrepareHost(TServiceApplication& Application) { Application.PrepareHost(); }
void CreateModule(TServiceApplication& Application) { Application.CreateModule(QUELT_PingSrv); }
void RunHost(TServiceApplication& Application) { Application.RunHost(); }

}  // namespace

int main() {
  TServiceApplication Application;
  return RunGuarded(Application, {PrepareHost, CreateModule, RunHost});
}
