#include "service/ServiceOptions.h"

#include <cstdio>
#include <string_view>

#include "platform/base/Console.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "platform/base/SameText.h"
#include "platform/net/IPv4Address.h"
#include "platform/net/SocketStack.h"
#include "release/Version.h"
#include "service/ConfigCheck.h"

namespace service {

namespace {

ServiceCommand Named(std::string_view name) {
  if (platform::SameTextAscii(name, "HELP")) return ServiceCommand::Help;
  if (platform::SameTextAscii(name, "VERSION")) return ServiceCommand::Version;
  if (platform::SameTextAscii(name, "CHECK")) return ServiceCommand::Check;
  return ServiceCommand::Host;
}

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

ServiceOptions ParseServiceOptions(const std::vector<std::string>& arguments) {
  ServiceOptions options;
  auto rank = [](ServiceCommand command) {
    switch (command) {
      case ServiceCommand::Usage:
        return 4;
      case ServiceCommand::Help:
        return 3;
      case ServiceCommand::Version:
        return 2;
      case ServiceCommand::Check:
        return 1;
      case ServiceCommand::Host:
        break;
    }
    return 0;
  };
  for (const std::string& argument : arguments) {
    ServiceCommand command = ServiceCommand::Host;
    if (argument.starts_with("--")) {
      std::string_view name = std::string_view(argument).substr(2);
      command = name == "help" || name == "version" || name == "check" ? Named(name)
                                                                       : ServiceCommand::Usage;
    } else if (argument.size() > 1 && (argument[0] == '-' || argument[0] == '/')) {
      command = Named(std::string_view(argument).substr(1));
    }
    if (rank(command) <= rank(options.command)) continue;
    options.command = command;
    if (command == ServiceCommand::Usage) options.unknown = argument;
  }
  return options;
}

std::string ServiceUsage(const std::string& program) {
  return "Usage: " + program + " [--check | --help | --version]\n" + "       " + program +
         " /install [/silent] [/disabled] | /uninstall [/silent]\n" +
         "Pings the host that QUELT.ini beside it names, at its interval, and writes every\n"
         "attempt and outcome to the log beside it. Without an argument it runs as the service\n"
         "(started by the service manager, or on Linux in the foreground until Ctrl-C).\n"
         "  --check      read QUELT.ini as the service would: what it would do, what is wrong\n"
         "  --help       print this help\n"
         "  --version    print the version\n"
         "  /install     install the service QUELT_PingSrv (\"Quelter Ping\")\n"
         "  /uninstall   remove it\n"
         "  /silent      no message when installing or removing succeeds\n"
         "  /disabled    with /install: installed so that the system never starts it\n"
         "Switches and options may also start with - or / (-install, /check), in any case.\n";
}

int RunServiceCommand(const ServiceOptions& options) {
  platform::UseStartingConsole();
  std::string program = platform::ExtractFileName(platform::ExecutablePath());
  switch (options.command) {
    case ServiceCommand::Help:
      Print(stdout, ServiceUsage(program));
      return 0;
    case ServiceCommand::Version:
      Print(stdout, release::VersionLine(program) + "\n");
      return 0;
    case ServiceCommand::Check: {
      platform::SocketStackUse stack;  // resolves the host
      auto resolve = [](const std::string& host, platform::AddressFamily family) {
        return platform::HostAddressText(platform::ResolveHost(host, family));
      };
      ConfigCheck check = CheckConfiguration(platform::RequiredExecutablePath(), resolve);
      Print(stdout, ConfigCheckText(check));
      return check.problems.empty() ? 0 : 1;
    }
    case ServiceCommand::Usage:
      Print(stderr,
            program + ": unknown option '" + options.unknown + "'\n" + ServiceUsage(program));
      return 2;
    case ServiceCommand::Host:
      break;
  }
  return 0;
}

}  // namespace service
