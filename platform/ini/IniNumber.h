#pragma once
// The number rules of the configuration's integer read, the same on every target.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The value of text, or nothing when text is no number. After leading spaces (the space
// character only) the rest must be exactly a decimal number (optional sign, digits, within the
// signed 32-bit range) or a hexadecimal one (marker "$", "x", "X", "0x" or "0X", then digits,
// at most eight of them after leading zeros, taken as a signed 32-bit bit pattern).
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

}  // namespace platform
