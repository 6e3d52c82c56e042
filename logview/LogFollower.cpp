#include "logview/LogFollower.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Enough of the first line (the timestamp of its creation) to tell one log from the next.
constexpr std::size_t kHeadBytes = 64;
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

std::uint64_t TLogFollower::EndOf(const std::string& path) {
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

TLogFollower::TLogFollower(std::string path, std::uint64_t start, TLineEvent onLine)
    : path_(std::move(path)), offset_(start), onLine_(std::move(onLine)) {}

TLogFollower::~TLogFollower() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (poller_.joinable()) poller_.join();
}

void TLogFollower::Start(std::chrono::milliseconds period) {
  poller_ = std::thread([this, period] {
    std::unique_lock guard(lock_);
    while (!stopping_) {
      guard.unlock();
      Poll();
      guard.lock();
      wake_.wait_for(guard, period, [this] { return stopping_; });
    }
  });
}

void TLogFollower::Poll() {
  // The size is taken without opening the log: the writer opens it with no sharing, and every
  // open of ours while it writes could cost it its line.
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(path_, error);
  if (error || (size == offset_ && looked_)) return;  // missing while rotated, or no news
  std::ifstream log(path_, std::ios::binary);
  if (!log) return;  // held by the writer: the next look finds the line
  looked_ = true;
  if (!SameLog(log, size) || size < offset_) {
    offset_ = 0;
    pending_.clear();
  }
  log.seekg(static_cast<std::streamoff>(offset_));
  std::vector<char> block(kReadBlock);
  while (offset_ < size && log) {
    std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - offset_, kReadBlock));
    log.read(block.data(), static_cast<std::streamsize>(wanted));
    std::size_t got = static_cast<std::size_t>(log.gcount());
    if (got == 0) break;
    offset_ += got;
    Deliver(block.data(), got);
  }
}

bool TLogFollower::SameLog(std::ifstream& log, std::uint64_t size) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeadBytes)), '\0');
  log.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(log.gcount()));
  log.clear();
  std::size_t common = std::min(head.size(), head_.size());
  bool same = head_.empty() || head.compare(0, common, head_, 0, common) == 0;
  head_ = std::move(head);
  return same;
}

void TLogFollower::Deliver(const char* bytes, std::size_t count) {
  pending_.append(bytes, count);
  std::size_t begin = 0;
  for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::size_t length = end - begin;
    if (length > 0 && pending_[end - 1] == '\r') --length;
    onLine_(pending_.substr(begin, length));
  }
  pending_.erase(0, begin);
}
