// Writes the unit that the service's package owns: the text that /install writes, for the
// executable where the package puts it.
// usage: qp_package_unit EXECUTABLE-PATH UNIT-FILE
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/install/posix/UnitFile.h"
#include "service/QUELT_PingU.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXECUTABLE-PATH UNIT-FILE\n", argv[0]);
    return 2;
  }
  TServiceApplication application;
  application.CreateModule(QUELT_PingSrv);
  // The package cannot know the ping group range of the systems it lands on: its unit keeps the
  // raw socket's capability, which pings under any range.
  platform::ServiceRegistration registration = application.Registration(argv[1]);
  // Debian's node exporter reads its textfile collector's folder: a METRICS file there works
  // without a drop-in (a missing folder keeps nothing from starting).
  registration.writableFolders = {"/var/lib/prometheus/node-exporter/"};
  // The package installs the manual pages, which a unit that /install writes cannot count on.
  registration.documentation = {"man:quelt-pingsrv(8)", "man:QUELT.ini(5)", "man:quelt-report(1)"};
  std::string text = platform::posix::UnitText(registration, true);
  std::ofstream unit(argv[2], std::ios::binary | std::ios::trunc);
  unit << text;
  unit.close();
  if (!unit) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
