#pragma once
// Installing and uninstalling the service: the service manager's registration of it. Windows:
// the SCM's create and delete, the recovery and the event sources (platform/install/win32/).
// Linux: the systemd unit, checked before it is written, and systemctl
// (platform/install/posix/).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// SERVICE_DISABLED: installed, never started by the system (Linux: the unit is not enabled).
inline constexpr std::uint32_t kDisabledStart = 4;

// The registration of the one service, for installing.
struct ServiceRegistration {
  std::string name;            // "QUELT_PingSrv"
  std::string displayName;     // "Quelter Ping"
  std::string executablePath;  // full path; each platform quotes it its own way
  std::uint32_t serviceType;   // SERVICE_WIN32_OWN_PROCESS
  std::uint32_t startType;     // SERVICE_AUTO_START, or kDisabledStart
  std::uint32_t errorControl;  // SERVICE_ERROR_NORMAL
  // The names its entries come under (Windows registers them).
  std::vector<std::string> eventSources;
  // Folders beside the executable's own that the service writes (the metrics file's); Linux:
  // the unit lets it write them.
  std::vector<std::string> writableFolders = {};
  // Files in the executable's folder that the service must not change (the programs beside it);
  // Linux: the unit makes them read-only to it.
  std::vector<std::string> readOnlyFiles = {};
  // Where the service is documented, as systemd names it ("man:quelt-pingsrv(8)"); Linux: the
  // unit's Documentation=, left out without one.
  std::vector<std::string> documentation = {};
};

// The local service manager, opened for installing and uninstalling. Windows: OpenSCManagerA
// with SC_MANAGER_ALL_ACCESS, CreateServiceA / OpenServiceA + DeleteService, every handle
// closed also after a failure; the service's recovery (a restart a minute after each failure)
// and its event sources are set after the service, the sources removed after it, and an install
// that cannot set either deletes the service again. Linux: the systemd unit folder
// (QUELT_UNIT_DIR, default /etc/systemd/system) and the unit <name>.service.
class ServiceManager {
 public:
  ServiceManager();  // EOSError when the manager cannot be opened (folder not writable)
  ~ServiceManager();
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

  void Install(const ServiceRegistration& registration);  // EOSError ("already exists", ...)
  // EOSError (missing service, ...); the sources are those the install registered.
  void Uninstall(const std::string& serviceName, const std::vector<std::string>& eventSources);

 private:
  struct Native;  // the SCM's handle or the unit folder's descriptor
  std::unique_ptr<Native> native_;
};

}  // namespace platform
