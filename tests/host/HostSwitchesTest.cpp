// Which switches a command line holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostSwitches.h"

namespace {

TEST(HostSwitchesTest, SwitchRules) {
  struct Case {
    std::vector<std::string> arguments;
    bool install, uninstall, silent;
    bool disabled = false;
  };
  const Case cases[] = {
      {{"/install"}, true, false, false},
      {{"-Install"}, true, false, false},
      {{"/INSTALL"}, true, false, false},
      {{"--install"}, false, false, false},
      {{"install"}, false, false, false},
      {{"/installx"}, false, false, false},
      {{"/"}, false, false, false},
      {{"-uninstall", "/Silent"}, false, true, true},
      {{"/install", "/uninstall"}, true, true, false},
      {{"/install", "/silent", "-Disabled"}, true, false, true, true},
      {{}, false, false, false},
  };
  for (const Case& c : cases) {
    host::HostSwitches found = host::ParseHostSwitches(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(found.install, c.install) << shown;
    EXPECT_EQ(found.uninstall, c.uninstall) << shown;
    EXPECT_EQ(found.silent, c.silent) << shown;
    EXPECT_EQ(found.disabled, c.disabled) << shown;
  }
}

TEST(HostSwitchesTest, MainArgumentsDropTheProgramName) {
  char program[] = "QUELT_PingSrv", install[] = "/install";
  char* argv[] = {program, install, nullptr};
  EXPECT_EQ(host::MainArguments(2, argv), std::vector<std::string>{"/install"});
  EXPECT_TRUE(host::MainArguments(1, argv).empty());
  EXPECT_TRUE(host::MainArguments(0, argv + 2).empty());  // started with no argv[0] at all
}

}  // namespace
