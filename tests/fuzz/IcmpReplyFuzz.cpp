// Arbitrary datagrams through the reply matcher and the decoder: neither may read past the
// datagram or fail other than with the decoder's own exception.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "icmp/IcmpWire.h"
#include "icmp/IcmpException.h"
#include "wire/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The first bytes choose the key, so that matching keys are reachable.
  const icmp::ProbeKey key{
      {data[0], data[1], 100, 2}, wire::Le16(data + 2), static_cast<std::uint16_t>(data[2])};
  // A copy of exactly the datagram's length, so any over-read shows.
  std::vector<std::uint8_t> datagram(data + 4, data + size);
  auto n = static_cast<std::int32_t>(datagram.size());
  bool answers = icmp::AnswersProbe(datagram.data(), n, key);
  try {
    TReplyStatus status = icmp::DecodeEchoDatagram(datagram.data(), n, 1, 2);
    if (answers && status.ReceivedLength != n) __builtin_trap();
  } catch (const EIcmpException&) {
  }
  return 0;
}
