#pragma once
// The service executable's options beyond its switches: --help, --version and --check (also
// written as the switches are: /check, -HELP, ...). None of them starts the service, installs
// or writes anything. Without them the arguments go to the host as before.
#include <string>
#include <vector>

namespace service {

enum class ServiceCommand { Host, Help, Version, Check, Usage };

struct ServiceOptions {
  ServiceCommand command = ServiceCommand::Host;
  std::string unknown;  // the option that made it Usage
};

// An argument "--NAME" is an option: ours, or unknown (Usage). "-NAME" and "/NAME" are ours when
// NAME is HELP, VERSION or CHECK in any case, and go to the host otherwise. Usage wins over
// help, help over version, version over check.
ServiceOptions ParseServiceOptions(const std::vector<std::string>& arguments);

std::string ServiceUsage(const std::string& program);

// Carries out a command other than Host and returns the process's status: 0, 1 for a --check
// that found problems, 2 for an unknown option (the usage on stderr).
int RunServiceCommand(const ServiceOptions& options);

}  // namespace service
