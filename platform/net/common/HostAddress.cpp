#include "platform/net/HostAddress.h"

#include "platform/base/SameText.h"

namespace platform {

namespace {
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}  // namespace

bool ParseAddressFamily(const std::string& text, AddressFamily& family) {
  std::string value = Trimmed(text);
  if (value == "4") {
    family = AddressFamily::V4;
  } else if (value == "6") {
    family = AddressFamily::V6;
  } else if (SameTextAscii(value, "any")) {
    family = AddressFamily::Any;
  } else {
    return false;
  }
  return true;
}

std::string AddressFamilyText(AddressFamily family) {
  switch (family) {
    case AddressFamily::V4:
      return "4";
    case AddressFamily::V6:
      return "6";
    case AddressFamily::Any:
      break;
  }
  return "any";
}

std::string AddressToText6(const std::uint8_t* bytes) {
  std::uint16_t groups[8];
  for (int i = 0; i < 8; ++i)
    groups[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  int bestStart = -1, bestLength = 1;  // a single zero group stays "0"
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 8; ++i) {
    if (i == bestStart) {
      text += "::";
      i += bestLength - 1;
      continue;
    }
    if (!text.empty() && text.back() != ':') text += ':';
    std::string group;
    for (int shift = 12; shift >= 0; shift -= 4) {
      int digit = groups[i] >> shift & 0xF;
      if (digit != 0 || !group.empty() || shift == 0) group += digits[digit];
    }
    text += group;
  }
  return text;
}

std::string HostAddressText(const HostAddress& address) {
  return address.v6 ? AddressToText6(address.v6Bytes.data()) : AddressToText(address.v4.data());
}

}  // namespace platform
