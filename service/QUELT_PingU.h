#pragma once
// The ping service module: opens the log, reads QUELT.ini and arms the timer at start; pings the
// configured host at every tick and logs the outcome; disarms and closes the log at stop.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/ServiceHost.h"
#include "icmp/IcmpClient.h"
#include "monitor/ChangeCommand.h"
#include "monitor/HostMonitor.h"
#include "platform/ini/IniFile.h"
#include "platform/timer/Timer.h"

class TQUELT_PingSrv : public TService {
 public:
  explicit TQUELT_PingSrv(TServiceApplication& AOwner);
  ~TQUELT_PingSrv() override;

  std::unique_ptr<TIcmpClient> IcmpClient;
  std::unique_ptr<TTimer> Timer;
  std::unique_ptr<TIniFile> ConfigFile;  // set only while ServiceStart reads the configuration

  void ServiceStart(TService& Sender, bool& Started);
  void ServiceStop(TService& Sender, bool& Stopped);
  void TimerTimer(TTimer& Sender);
  void IcmpClientReply(TIcmpClient& ASender, const TReplyStatus& AReplyStatus);

  // The low byte of the optional DEBUG key; nothing depends on it.
  std::uint8_t Debug() const { return debug_; }

  // The entry of a failed tick names the host and, where the system log is ours, the reason in
  // words.
  std::vector<platform::EventField> TickEventFields(std::exception_ptr error) override;
  // The metrics file's folder, when QUELT.ini names one outside the executable's.
  std::vector<std::string> WritableFolders(const std::string& executablePath) override;
  // service::ChangeableByOthers: a service that would run such a file is not installed.
  std::string InstallRefusal(const std::string& executablePath) override;
  // The programs beside the executable and QUELT.ini.
  std::vector<std::string> ReadOnlyFiles(const std::string& executablePath) override;

 private:
  void ReadConfiguration(const std::string& executablePath);
  // After a start: a warning for a run that never pings, and, at a terminal, what to do when no
  // ICMP socket may be opened.
  void TellWhatItDoes(const std::string& executablePath);
  // The service manager's status line: the host, the interval, the monitor's state. Under
  // TickGuard.
  void UpdateActivity();
  // The [MONITOR] section: the monitor of this run, or none without the section.
  void ReadMonitor(const std::string& executablePath);

  // Serialises a tick with the start and stop steps that touch the logger, Timer and Host.
  std::mutex TickGuard;
  std::uint8_t debug_ = 0;
  std::int32_t intervalSeconds_ = 0;               // INTERVAL as read
  std::string activity_;                           // the status line last told
  std::unique_ptr<monitor::HostMonitor> monitor_;  // from start to stop, with [MONITOR] only
  // The monitor's ONCHANGE, also held here so that the stop begins its grace before it waits for
  // the last tick. Touched on the service thread only (start and stop).
  std::shared_ptr<monitor::ChangeCommand> command_;
};

// The process-wide module, set by CreateModule at process entry.
extern TQUELT_PingSrv* QUELT_PingSrv;
