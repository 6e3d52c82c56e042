// Arbitrary file contents and names through the INI reader, and the texts through the number
// rules. Input: one byte each for the lengths of the section and key names (mod 16), the names,
// then the file's contents.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/IniFile.h"
#include "platform/ini/IniNumber.h"
#include "platform/ini/common/IniText.h"
#include "tests/fuzz/Require.h"

namespace {

// The name as the lookup compares it: up to a NUL, without surrounding blanks.
std::string_view AsLookedUp(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  constexpr std::string_view kBlanks = " \t\v\f\r\n";
  std::size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

// A value that was found reads back unchanged from a file that writes it quoted. The file starts
// with an empty line, so that a name beginning with a byte order mark is not taken for one.
void CheckRoundTrip(std::string_view section, std::string_view key, const std::string& value) {
  std::string file = "\r\n";
  std::string_view sectionName = AsLookedUp(section);
  if (!sectionName.empty()) file += "[" + std::string(sectionName) + "]\r\n";
  file += std::string(AsLookedUp(key)) + "=\"" + value + "\"\r\n";
  Require(platform::LookupIniValue(file, section, key) == value, "value round trip");
}

void CheckNumber(const std::string& text) {
  std::optional<std::int32_t> number = platform::ParseIniInteger(text);
  Require(platform::ParseIniInteger(" " + text) == number, "leading blank skipped");
  if (!number) return;
  Require(!platform::ParseIniInteger(text + " "), "trailing blank is no number");
  Require(platform::ParseIniInteger(std::to_string(*number)) == number, "decimal round trip");
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(*number));
  Require(platform::ParseIniInteger(hex) == number, "hexadecimal round trip");
}

// The reader proper, over a memory file so that no iteration leaves anything on disk.
std::string ReadThroughFile(std::string_view contents, const std::string& section,
                            const std::string& key) {
  static const int fd = memfd_create("QUELT.ini", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Require(fd >= 0 && ftruncate(fd, 0) == 0, "memory file");
  Require(pwrite(fd, contents.data(), contents.size(), 0) == static_cast<ssize_t>(contents.size()),
          "memory file write");
  return TIniFile(path).ReadString(section, key, "(default)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t sectionLength = static_cast<std::uint8_t>(input[0]) % 16;
  std::size_t keyLength = static_cast<std::uint8_t>(input[1]) % 16;
  input.remove_prefix(2);
  std::string section(input.substr(0, sectionLength));
  input.remove_prefix(section.size());
  std::string key(input.substr(0, keyLength));
  input.remove_prefix(key.size());

  std::optional<std::string> value = platform::LookupIniValue(input, section, key);
  if (value) {
    Require(value->size() <= platform::kIniValueLimit, "value within 2047 bytes");
    Require(value->find('\0') == std::string::npos, "value ends at a NUL");
    CheckRoundTrip(section, key, *value);
    CheckNumber(*value);
  }
  Require(ReadThroughFile(input, section, key) == value.value_or("(default)"), "file read");
  CheckNumber(std::string(input.substr(0, 64)));
  return 0;
}
