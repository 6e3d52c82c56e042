#include "service/QUELT_PingU.h"

#include <cstdio>
#include <memory>

#include "host/ExceptionMessage.h"
#include "logging/writer/LogMessages.h"
#include "logging/writer/Logger.h"
#include "monitor/ChangeCommand.h"
#include "monitor/MetricsTarget.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "monitor/IsoTime.h"
#include "platform/base/Console.h"
#include "platform/base/ScopeExit.h"
#include "platform/service/ServicePlatform.h"
#include "platform/net/NetException.h"
#include "platform/net/SocketStack.h"
#include "platform/net/WinsockErrors.h"
#include "service/Configuration.h"

TQUELT_PingSrv* QUELT_PingSrv = nullptr;

using service::ConfigPath;
using service::kMonitorSection;
using service::MetricsPath;

namespace {

std::int64_t UnixNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr std::int32_t kIcmpProtocol = 1;

// "The ping of HOST failed: REASON." for the entry of a tick that raised error.
std::string TickFailureWords(const std::string& host, std::exception_ptr error) {
  std::string reason;
  try {
    std::rethrow_exception(error);
  } catch (const ESocketError& socketError) {
    reason = platform::SocketErrorWords(socketError.SocketErrorCode);
  } catch (const EInvalidSocket&) {
    reason = "no ICMP socket may be opened; " +
             platform::IcmpPrivilegeAdvice(platform::ExecutablePath());
  } catch (...) {
  }
  return "The ping of " + (host.empty() ? "this machine's own name" : host) + " failed" +
         (reason.empty() ? "" : ": " + reason) + ".";
}

}  // namespace

TQUELT_PingSrv::TQUELT_PingSrv(TServiceApplication& AOwner)
    : TService(AOwner),
      IcmpClient(std::make_unique<TIcmpClient>()),
      Timer(std::make_unique<TTimer>()) {
  Name = "QUELT_PingSrv";
  DisplayName = "Quelter Ping";
  OnStart = [this](TService& Sender, bool& Started) { ServiceStart(Sender, Started); };
  OnStop = [this](TService& Sender, bool& Stopped) { ServiceStop(Sender, Stopped); };
  IcmpClient->OnReply = [this](TIcmpClient& ASender, const TReplyStatus& AReplyStatus) {
    IcmpClientReply(ASender, AReplyStatus);
  };
  Timer->SetEnabled(false);
  Timer->SetOnTimer([this](TTimer& Sender) { TimerTimer(Sender); });
}

TQUELT_PingSrv::~TQUELT_PingSrv() = default;

void TQUELT_PingSrv::ServiceStart(TService&, bool&) {
  // Without its own path the service would log to ".log" in the working folder.
  std::string executablePath = platform::RequiredExecutablePath();
  std::string logPath = platform::ChangeFileExt(executablePath, ".log");
  // A tick sees either no logger, or the logger with the new Host and the armed timer.
  {
    std::lock_guard<std::mutex> guard(TickGuard);
    ServiceLogger = std::make_unique<TLogger>(logPath);
    ReadConfiguration(executablePath);
    Timer->SetEnabled(true);
    UpdateActivity();
  }
  TellWhatItDoes(executablePath);
}

void TQUELT_PingSrv::TellWhatItDoes(const std::string& executablePath) {
  // Beyond the log: the system log and the one who runs the service at a terminal hear of a run
  // that cannot ping, at once rather than at the first tick.
  if (Timer->Interval() == 0) {
    platform::ReportSystemNotice(
        Name, platform::EventLevel::Warning,
        "INTERVAL=" + std::to_string(intervalSeconds_) +
            " in QUELT.ini gives the timer 0 ms: the service runs and never pings. Set INTERVAL "
            "to the seconds between pings and restart the service.",
        monitor::HostFields(IcmpClient->Host()));
  }
  if (!platform::StandardErrorIsTerminal()) return;
  try {
    platform::TSocketHandle probe;
    probe.Allocate(platform::kSocketTypeRaw, kIcmpProtocol);
  } catch (const EInvalidSocket&) {
    std::string program = platform::ExtractFileName(executablePath);
    std::string text = program + ": no ICMP socket may be opened here, so every ping fails (\"" +
                       EInvalidSocket().Message() + "\" in the system log). To ping, " +
                       platform::IcmpPrivilegeAdvice(executablePath) + ".\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  } catch (...) {
    // Any other refusal is the first tick's to report.
  }
}

void TQUELT_PingSrv::UpdateActivity() {
  std::string host = IcmpClient->Host().empty() ? "this machine's own name" : IcmpClient->Host();
  std::string text = Timer->Interval() == 0
                         ? "never pinging " + host + ": INTERVAL gives the timer 0 ms"
                         : "pinging " + host + " every " + service::IntervalText(Timer->Interval());
  if (monitor_) {
    const monitor::Metrics& figures = monitor_->Figures();
    text += std::string(figures.up ? ", up" : ", down") + " since " +
            monitor::IsoLocalTime(figures.stateSinceMs / 1000);
  }
  if (text == activity_) return;
  activity_ = text;
  platform::SetServiceActivity(text);
}

void TQUELT_PingSrv::ReadConfiguration(const std::string& executablePath) {
  std::string path = ConfigPath(executablePath);
  platform::ScopeExit release([this] { ConfigFile.reset(); });
  ConfigFile = std::make_unique<TIniFile>(path);
  IcmpClient->SetHost(ConfigFile->ReadString(service::kPingSection, "IP", service::kDefaultHost));
  IcmpClient->SetFamily(service::ReadFamily(*ConfigFile));
  intervalSeconds_ =
      ConfigFile->ReadInteger(service::kPingSection, "INTERVAL", service::kDefaultInterval);
  Timer->SetInterval(service::IntervalMs(intervalSeconds_));
  IcmpClient->SetReceiveTimeout(service::TimeoutMs(
      ConfigFile->ReadInteger(service::kPingSection, "TIMEOUT", service::kDefaultTimeout)));
  debug_ = static_cast<std::uint8_t>(ConfigFile->ReadInteger(service::kPingSection, "DEBUG", 0));
  ReadMonitor(executablePath);
}

void TQUELT_PingSrv::ReadMonitor(const std::string& executablePath) {
  monitor_.reset();
  command_.reset();
  if (!ConfigFile->SectionExists(kMonitorSection)) return;
  monitor::MonitorSettings settings;
  settings.thresholds.downAfter =
      ConfigFile->ReadInteger(kMonitorSection, "DOWNAFTER", service::kDefaultDownAfter);
  settings.thresholds.upAfter =
      ConfigFile->ReadInteger(kMonitorSection, "UPAFTER", service::kDefaultUpAfter);
  settings.onChange = ConfigFile->ReadString(kMonitorSection, "ONCHANGE", "");
  settings.metricsPath = MetricsPath(*ConfigFile, executablePath);
  settings.timeoutMs = static_cast<std::uint32_t>(IcmpClient->ReceiveTimeout());
  // A list that is not wholly ascending positive seconds gives the default, as no number does.
  settings.rttBounds =
      monitor::ParseRttBounds(ConfigFile->ReadString(kMonitorSection, "BUCKETS", ""))
          .value_or(std::vector<std::int64_t>{});
  std::string host = IcmpClient->Host();
  std::string source = Name;
  // A setting that must not be used is dropped for this run, with one entry that says why.
  auto refuse = [&source, &host](std::string& setting, const std::string& what,
                                 const std::string& problem) {
    if (problem.empty()) return;
    platform::ReportSystemEvent(source, platform::EventLevel::Error, 0, what + problem + ".",
                                monitor::HostFields(host));
    setting.clear();
  };
  if (!settings.onChange.empty()) {
    refuse(settings.onChange, "The change command \"" + settings.onChange + "\" is not run: ",
           service::ChangeableByOthers(executablePath));
  }
  if (!settings.metricsPath.empty()) {
    refuse(settings.metricsPath, "The metrics file " + settings.metricsPath + " is not written: ",
           monitor::MetricsTargetProblem(settings.metricsPath, executablePath));
  }
  auto events = [source](platform::EventLevel level, std::uint32_t eventId, const std::string& text,
                         const std::vector<platform::EventField>& fields) {
    platform::ReportSystemEvent(source, level, eventId, text, fields);
  };
  monitor::HostMonitor::ChangeHook hook;
  if (!settings.onChange.empty()) {
    // The command's own entries (a kill, an exit status, a program that cannot start, its
    // output lines) go to the system log; shared with every copy of the hook, it is gone with
    // the monitor that holds it.
    command_ = std::make_shared<monitor::ChangeCommand>(
        settings.onChange, platform::ExtractFilePath(executablePath),
        [source, host](platform::EventLevel level, const std::string& text) {
          platform::ReportSystemEvent(source, level, 0, text, monitor::HostFields(host));
        });
    hook = [command = command_](const monitor::ChangeNotice& notice) { command->Announce(notice); };
  }
  monitor_ =
      std::make_unique<monitor::HostMonitor>(std::move(settings), host, Timer->Interval(),
                                             UnixNowMs(), std::move(events), std::move(hook));
}

std::vector<platform::EventField> TQUELT_PingSrv::TickEventFields(std::exception_ptr error) {
  std::string host;
  {
    std::lock_guard<std::mutex> guard(TickGuard);
    host = IcmpClient->Host();
  }
  std::vector<platform::EventField> fields = monitor::HostFields(host);
  fields.push_back({platform::kEventDetailField, TickFailureWords(host, error)});
  return fields;
}

std::vector<std::string> TQUELT_PingSrv::WritableFolders(const std::string& executablePath) {
  TIniFile config(ConfigPath(executablePath));
  if (!config.SectionExists(kMonitorSection)) return {};
  std::string metrics = MetricsPath(config, executablePath);
  std::string folder = platform::ExtractFilePath(metrics);
  if (metrics.empty() || folder == platform::ExtractFilePath(executablePath)) return {};
  return {folder};
}

std::string TQUELT_PingSrv::InstallRefusal(const std::string& executablePath) {
  return service::ChangeableByOthers(executablePath);
}

// Root runs these outside the service's sandbox, so neither the service nor its change command
// (root as well) may replace one, although both may write the folder for the log. The names are
// the Linux build's: only a systemd unit uses the list.
std::vector<std::string> TQUELT_PingSrv::ReadOnlyFiles(const std::string& executablePath) {
  std::string folder = platform::ExtractFilePath(executablePath);
  return {executablePath, folder + "quelt-report", folder + "quelt-logview", folder + "QUELT.ini"};
}

void TQUELT_PingSrv::ServiceStop(TService&, bool&) {
  // Disarm before waiting, so that no new tick starts while a running one is awaited. The change
  // command's grace runs meanwhile: a tick that waits out a silent host and a command that
  // takes its grace together stay within the stop's wait hint.
  Timer->SetEnabled(false);
  if (command_) command_->Stop();
  std::lock_guard<std::mutex> guard(TickGuard);
  // ServiceLogger is empty from here on; the logger goes, with its closing line, at the end of this
  // scope, still under TickGuard.
  std::unique_ptr<TLogger> taken = std::move(ServiceLogger);
  monitor_.reset();
  command_.reset();  // waits for what is left of its grace
}

void TQUELT_PingSrv::TimerTimer(TTimer&) {
  std::lock_guard<std::mutex> guard(TickGuard);
  if (!ServiceLogger) return;
  const std::int64_t tickMs = UnixNowMs();
  ServiceLogger->WriteEntry(std::string(kSendingEcho) + IcmpClient->Host());
  try {
    IcmpClient->ProbeHost();  // IcmpClientReply writes the outcome line before it returns
  } catch (...) {
    // Counted as a failed attempt; the host's handler still writes the exception's entry.
    if (monitor_) {
      std::string text = platform::PlainEventText(host::ExceptionMessage(std::current_exception()));
      monitor_->Tick(tickMs, UnixNowMs(), tick::Outcome::Failed, text, {});
      UpdateActivity();
    }
    throw;
  }
  if (monitor_) {
    const tick::Outcome outcome = icmp::OutcomeOf(IcmpClient->LastStatus().Kind);
    monitor_->Tick(tickMs, UnixNowMs(), outcome, std::string(tick::WordsOf(outcome).line),
                   IcmpClient->RoundTrip());
  }
  UpdateActivity();
}

void TQUELT_PingSrv::IcmpClientReply(TIcmpClient&, const TReplyStatus& AReplyStatus) {
  if (!ServiceLogger) return;
  ServiceLogger->WriteEntry(std::string(tick::WordsOf(icmp::OutcomeOf(AReplyStatus.Kind)).line));
}
