// The internet checksum over byte fixtures.
#include <gtest/gtest.h>

#include <vector>
#include "wire/InternetChecksum.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The checksum stored least significant byte first must give the bytes of the usual
// network-order calculation (RFC 1071), also for an odd length and a double carry.
TEST(InternetChecksum, StoredLittleEndianGivesTheNetworkOrderBytes) {
  struct Case {
    Bytes data;
    std::uint8_t low, high;
  } cases[] = {
      {{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, 0x22, 0x0D},  // RFC 1071's example
      {{0xFF}, 0x00, 0xFF},                                            // odd byte
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00}, 0xFD, 0xFF},              // carries folded
      {{}, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    std::uint16_t sum = wire::InternetChecksum(c.data.data(), static_cast<int>(c.data.size()));
    EXPECT_EQ(sum & 0xFF, c.low);
    EXPECT_EQ(sum >> 8, c.high);
  }
}

}  // namespace
