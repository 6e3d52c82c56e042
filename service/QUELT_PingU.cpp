#include "service/QUELT_PingU.h"

#include "logging/LogMessages.h"
#include "logging/Logger.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "platform/base/ScopeExit.h"

TQUELT_PingSrv* QUELT_PingSrv = nullptr;

namespace {

std::string_view ReplyMessage(ReplyKind kind) {
  switch (kind) {
    case ReplyEcho:
      return kEchoReceived;
    case ReplyError:
      return kErrorOccurred;
    case ReplyTimeout:
      return kTimeoutOccurred;
    case ReplyUnreachable:
      return kAddressNotAvailable;
    case ReplyTtlExceeded:
      return kTtlExceeded;
  }
  return {};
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
  std::lock_guard<std::mutex> guard(TickGuard);
  ServiceLogger = std::make_unique<TLogger>(logPath);
  ReadConfiguration(executablePath);
  Timer->SetEnabled(true);
}

void TQUELT_PingSrv::ReadConfiguration(const std::string& executablePath) {
  // The folder part keeps its delimiter, so it stands twice before the file name.
  std::string path = platform::ExtractFilePath(executablePath) + platform::kPathDelim + "QUELT.ini";
  platform::ScopeExit release([this] { ConfigFile.reset(); });
  ConfigFile = std::make_unique<TIniFile>(path);
  IcmpClient->SetHost(ConfigFile->ReadString("PING", "IP", "127.0.0.1"));
  // Seconds to milliseconds in 32-bit unsigned arithmetic: an overflow wraps (4294968 s is 704 ms).
  std::uint32_t seconds =
      static_cast<std::uint32_t>(ConfigFile->ReadInteger("PING", "INTERVAL", 10));
  Timer->SetInterval(seconds * 1000u);
  debug_ = static_cast<std::uint8_t>(ConfigFile->ReadInteger("PING", "DEBUG", 0));
}

void TQUELT_PingSrv::ServiceStop(TService&, bool&) {
  // Disarm before waiting, so that no new tick starts while a running one is awaited.
  Timer->SetEnabled(false);
  std::lock_guard<std::mutex> guard(TickGuard);
  // ServiceLogger is empty from here on; the logger goes, with its closing line, at the end of this
  // scope, still under TickGuard.
  std::unique_ptr<TLogger> taken = std::move(ServiceLogger);
}

void TQUELT_PingSrv::TimerTimer(TTimer&) {
  std::lock_guard<std::mutex> guard(TickGuard);
  if (!ServiceLogger) return;
  ServiceLogger->WriteEntry(std::string(kSendingEcho) + IcmpClient->Host());
  IcmpClient->ProbeHost();
}

void TQUELT_PingSrv::IcmpClientReply(TIcmpClient&, const TReplyStatus& AReplyStatus) {
  std::string_view message = ReplyMessage(AReplyStatus.Kind);
  if (!message.empty() && ServiceLogger) ServiceLogger->WriteEntry(std::string(message));
}
