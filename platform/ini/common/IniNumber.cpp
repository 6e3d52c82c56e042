#include "platform/ini/IniNumber.h"

#include <cstddef>

namespace platform {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Length of the hexadecimal marker at the start of text, 0 when there is none.
std::size_t HexMarkerLength(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
  return 0;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    int digit = DigitValue(c, 16);
    if (digit < 0) return std::nullopt;
    if (value == 0 && digit == 0) continue;  // leading zeros do not count towards the eight
    if (++significant > 8) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);  // eight digits F are -1
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The magnitude stops growing once it is out of range, so any count of digits is safe.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (char c : text) {
    int digit = DigitValue(c, 10);
    if (digit < 0) return std::nullopt;
    if (magnitude <= kLimit) magnitude = magnitude * 10 + digit;
  }
  if (magnitude > (negative ? kLimit : kLimit - 1)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  std::size_t marker = HexMarkerLength(text);
  if (marker > 0) return ParseHex(text.substr(marker));
  return ParseDecimal(text);
}

}  // namespace platform
