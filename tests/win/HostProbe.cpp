// A service module of our own over the real Windows host, to prove the host under Wine's SCM
// apart from the ping: it writes its lifecycle and its ticks to probe.log beside the executable,
// fails its start when a file fail-start lies there, fails its construction (an EOSError, as
// when the service manager cannot be opened) when fail-create lies there, and on the custom
// control 200 calls its own control handler with SERVICE_CONTROL_SHUTDOWN, which Wine never
// sends. Its entry is the real process guard with the real exception box.
#include <windows.h>

#include <fstream>
#include <mutex>
#include <string>

#include "host/HostSwitches.h"
#include "host/ServiceHost.h"
#include "platform/base/Exception.h"
#include "platform/base/ModulePath.h"
#include "platform/base/OSError.h"
#include "platform/base/Paths.h"
#include "platform/timer/Timer.h"
#include "service/ProcessEntry.h"

namespace {

constexpr std::uint32_t kControlCallShutdown = 200;

class ProbeService;
ProbeService* Probe = nullptr;  // CreateModule's variable

class ProbeService : public TService {
 public:
  explicit ProbeService(TServiceApplication& owner)
      : TService(owner), folder_(platform::ExtractFilePath(platform::ExecutablePath())) {
    if (std::ifstream(folder_ + "fail-create")) platform::RaiseLastOSError(ERROR_ACCESS_DENIED);
    Name = "QP_HostProbe";
    DisplayName = "Quelter Ping host probe";
    OnStart = [this](TService&, bool&) {
      Write("start");
      if (std::ifstream(folder_ + "fail-start")) throw Exception("probe start refused");
      timer_.SetInterval(200);
      timer_.SetEnabled(true);
    };
    OnStop = [this](TService&, bool&) {
      timer_.SetEnabled(false);
      Write("stop");
    };
    timer_.SetOnTimer([this](TTimer&) { Write("tick"); });
  }

 protected:
  bool DoCustomControl(std::uint32_t code) override {
    if (code == kControlCallShutdown) ControlHandler()(kControlShutdown);
    return true;
  }

 private:
  void Write(const std::string& line) {
    std::lock_guard lock(logLock_);
    std::ofstream(folder_ + "probe.log", std::ios::app | std::ios::binary) << line << '\n';
  }

  std::string folder_;
  std::mutex logLock_;
  TTimer timer_;
};

void PrepareHost(TServiceApplication& Application) { Application.PrepareHost(); }
void CreateModule(TServiceApplication& Application) { Application.CreateModule(Probe); }
void RunHost(TServiceApplication& Application) { Application.RunHost(); }

}  // namespace

int main(int argc, char** argv) {
  TServiceApplication Application(host::MainArguments(argc, argv));
  return RunGuarded(Application, {PrepareHost, CreateModule, RunHost});
}
