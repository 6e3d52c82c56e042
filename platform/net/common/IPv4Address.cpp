#include "platform/net/IPv4Address.h"

#include <cctype>

namespace platform {

namespace {
// A decimal integer from 0 to 255; a sign, blanks or an empty part fail.
bool ParseOctet(const std::string& part, std::uint8_t& octet) {
  if (part.empty()) return false;
  int value = 0;
  for (char c : part) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
    if (value > 255) return false;
  }
  octet = static_cast<std::uint8_t>(value);
  return true;
}
}  // namespace

bool ParseIPv4(const std::string& text, IPv4Address& address) {
  // Three cuts at ".", the fourth part is the rest: "1.2.3.4.5" leaves "4.5" as the fourth.
  std::string rest = text;
  for (int i = 0; i < 3; ++i) {
    std::size_t dot = rest.find('.');
    std::string part = rest.substr(0, dot);
    rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    if (!ParseOctet(part, address[i])) return false;
  }
  return ParseOctet(rest, address[3]);
}

std::string AddressToText(const std::uint8_t* bytes) {
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
         std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
}

}  // namespace platform
