#include "logging/readers/LogTail.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "logging/readers/ShownText.h"

namespace {

constexpr std::int64_t kScanBlock = 64 * 1024;

}  // namespace

std::int32_t ReadLogTail(platform::File& log, std::int64_t size, std::int32_t maxLines,
                         std::string& text) {
  if (size <= 0) return 0;

  // Backwards over positions size - 1 down to 1 (position 0 is never examined), a block at a
  // time, until the maxLines-th CR.
  std::vector<char> block(kScanBlock);
  std::int64_t stop = -1;
  int crs = 0;
  for (std::int64_t end = size; end > 1 && stop < 0;) {
    std::int64_t start = std::max<std::int64_t>(1, end - kScanBlock);
    std::size_t count = static_cast<std::size_t>(end - start);
    if (!log.Seek(start) || log.Read(block.data(), count) != count) return 0;
    for (std::size_t i = count; i-- > 0;) {
      if (block[i] == '\r' && ++crs == maxLines) {
        stop = start + static_cast<std::int64_t>(i);
        break;
      }
    }
    end = start;
  }

  // After that CR and its LF, up to and with the final CR; or the whole log without its final
  // CR LF. A one-byte log has no tail.
  std::int64_t begin = stop < 0 ? 0 : stop + 2;
  std::int64_t length = stop < 0 ? size - 2 : size - begin - 1;
  if (length < 0) return 0;
  // Read as it is shown: a run of NULs or a very long line costs no memory. Lines that NULs cut
  // apart could still add up, so only the last of what the lines' count allows is kept.
  const std::size_t most = static_cast<std::size_t>(maxLines) * (kLongestShownLine + 2);
  ShownText shown;
  std::string tail;
  if (!log.Seek(begin)) return 0;
  for (std::int64_t left = length; left > 0;) {
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(left, kScanBlock));
    if (log.Read(block.data(), count) != count) return 0;
    shown.Add(std::string_view(block.data(), count), tail);
    left -= static_cast<std::int64_t>(count);
    if (tail.size() > 2 * most) {
      std::size_t lineStart = tail.find('\n', tail.size() - most);
      tail.erase(0, lineStart == std::string::npos ? tail.size() - most : lineStart + 1);
    }
  }
  shown.Finish(tail);
  text = std::move(tail);
  // The size as a 32-bit count; a log past 2 GiB reports the largest one rather than wrapping.
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}
