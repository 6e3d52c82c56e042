#include "wire/InternetChecksum.h"

#include "wire/ByteOrder.h"

namespace wire {

std::uint16_t InternetChecksum(const std::uint8_t* data, std::int32_t length) {
  std::uint32_t sum = 0;
  std::int32_t i = 0;
  for (; i + 1 < length; i += 2) sum += Le16(data + i);
  if (i < length) sum += data[i];
  // Two folds: the first can carry once more into the high half, the second absorbs it.
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<std::uint16_t>(~sum);
}

}  // namespace wire
