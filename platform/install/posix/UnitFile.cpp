#include "platform/install/posix/UnitFile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OSError.h"
#include "platform/base/Paths.h"

namespace platform::posix {

namespace {

// The length of the UTF-8 sequence that a lead byte starts; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xc2) return 0;
  if (lead < 0xe0) return 2;
  if (lead < 0xf0) return 3;
  return lead < 0xf5 ? 4 : 0;
}

// Whether the bytes are well-formed UTF-8: systemd ignores unit lines that are not.
bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = SequenceLength(byte);
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? byte : byte & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xd800 && code < 0xe000) || code > 0x10ffff) return false;
    i += length;
  }
  return true;
}

// systemd refuses an executable path with quotes, backslashes or control characters, and would
// end the directive at a line break.
bool SystemdCanRun(const std::string& path) {
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\') {
      return false;
    }
  }
  return IsUtf8(path);
}

// A quoted path word. Only specifiers need escaping: "$" stays as it is, since systemd takes an
// executable's path and the paths of the sandbox directives literally.
std::string QuotedPath(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

// A host is pinged once the network is up. A crash restarts the service 10 s later, for as long
// as it crashes: a monitor that gives up watches nothing. There is no start limit, as systemd
// counts an administrator's restarts with the crashes' and would refuse the sixth restart by
// hand within two minutes; a crash loop costs a start every 10 s. The unit names no user, so the
// service runs as root, group 0, with only what pinging needs: the raw socket's capability where
// group 0 may not open ping sockets, else none. The folder holds the log and QUELT.ini, which
// stays read-only with the programs there; the system log is a local socket, and names may need a
// name server over IPv4 or IPv6. A stop signals the service alone, which gives a change command
// that runs its grace before it kills it; what is left after the service has ended is killed.
constexpr const char* kUnitTemplate = R"([Unit]
Description=${description}
${documentation}Wants=network-online.target
After=network-online.target
StartLimitIntervalSec=0

[Service]
Type=notify
ExecStart=${executable}
Restart=on-failure
RestartSec=10
KillMode=mixed
CapabilityBoundingSet=${capabilities}
NoNewPrivileges=yes
ProtectSystem=strict
ProtectHome=read-only
ReadWritePaths=${folder}
ReadOnlyPaths=${readonly}
PrivateTmp=yes
PrivateDevices=yes
PrivateMounts=yes
PrivateIPC=yes
ProtectClock=yes
ProtectKernelTunables=yes
ProtectKernelModules=yes
ProtectKernelLogs=yes
ProtectControlGroups=yes
ProtectHostname=yes
ProtectProc=invisible
ProcSubset=pid
RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX
RestrictNamespaces=yes
RestrictRealtime=yes
RestrictSUIDSGID=yes
LockPersonality=yes
MemoryDenyWriteExecute=yes
SystemCallArchitectures=native
SystemCallFilter=@system-service
SystemCallFilter=~@privileged @resources

[Install]
WantedBy=multi-user.target
)";

struct Field {
  std::string_view name;
  std::string value;
};

// The template with each ${name} of a field replaced by the field's value; values are inserted
// as they are, never scanned again. A name without a field stays as it is, for systemd-analyze
// verify and the tests to find.
std::string Fill(std::string_view text, const std::vector<Field>& fields) {
  std::string filled;
  std::size_t at = 0;
  for (std::size_t open; (open = text.find("${", at)) != std::string_view::npos;) {
    std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    std::string_view name = text.substr(open + 2, close - open - 2);
    auto field = std::find_if(fields.begin(), fields.end(),
                              [name](const Field& f) { return f.name == name; });
    filled.append(text.substr(at, open - at));
    if (field != fields.end()) {
      filled += field->value;
    } else {
      filled.append(text.substr(open, close + 1 - open));
    }
    at = close + 1;
  }
  return filled.append(text.substr(at));
}

// The folders the configuration names beyond the executable's (the metrics file's), each after a
// blank. "-": one that is missing when the service starts does not keep it from starting; a path
// systemd could not take as it is is left out, and the service's writes there fail with an entry
// of their own.
std::string WritableFolders(const ServiceRegistration& registration) {
  std::string paths;
  for (const std::string& folder : registration.writableFolders) {
    if (SystemdCanRun(folder)) paths += " -" + QuotedPath(folder);
  }
  return paths;
}

// The files the service must not change, each after a blank, "-" as a missing one does not keep
// the service from starting. A path systemd could not take is left out.
std::string ReadOnlyFiles(const ServiceRegistration& registration) {
  std::string paths;
  for (const std::string& file : registration.readOnlyFiles) {
    if (SystemdCanRun(file)) paths += (paths.empty() ? "-" : " -") + QuotedPath(file);
  }
  return paths;
}

// The Documentation= line of the pages the registration names, or nothing without one.
std::string Documentation(const ServiceRegistration& registration) {
  std::string line;
  for (const std::string& page : registration.documentation) {
    line += (line.empty() ? "Documentation=" : " ") + page;
  }
  return line.empty() ? line : line + "\n";
}

}  // namespace

std::string UnitText(const ServiceRegistration& registration, bool rawSocket) {
  const std::string& executable = registration.executablePath;
  if (!SystemdCanRun(executable)) {
    throw EOSError(OSErrorMessage(EINVAL) +
                       "\r\nsystemd cannot run the executable by this path: install from a "
                       "folder whose path is UTF-8 without quotes, backslashes or control "
                       "characters",
                   EINVAL);
  }
  return Fill(kUnitTemplate,
              {{"description", registration.displayName},
               {"executable", QuotedPath(executable)},
               {"capabilities", rawSocket ? "CAP_NET_RAW" : ""},
               {"folder", QuotedPath(ExtractFilePath(executable)) + WritableFolders(registration)},
               {"readonly", ReadOnlyFiles(registration)},
               {"documentation", Documentation(registration)}});
}

}  // namespace platform::posix
