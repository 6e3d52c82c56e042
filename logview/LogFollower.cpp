#include "logview/LogFollower.h"

#include "logging/readers/RotatedLogs.h"
#include "platform/files/FileNames.h"

#include <algorithm>
#include <vector>

namespace {

// Enough of the first line (the timestamp of its creation) to tell one log from the next.
constexpr std::size_t kHeadBytes = 64;
constexpr std::size_t kReadBlock = 64 * 1024;

// Opens the log or a rotated one for a look. Only the regular file at the name is read: a link
// planted there is never followed (whoever runs the viewer would show the file it names), and a
// FIFO or device never holds the look up or is read.
bool OpenToLook(const std::string& path, platform::SharedReadFile& file) {
  std::string error;
  return file.Open(path, error, platform::SharedReadFile::Links::Refuse);
}

// Reads up to count bytes; fewer only at the end or on a failure.
std::size_t ReadSome(platform::SharedReadFile& file, char* buffer, std::size_t count) {
  std::size_t done = 0;
  std::string error;
  while (done < count) {
    std::int64_t n = file.Read(buffer + done, count - done, error);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::uint64_t LogFollower::EndOf(const std::string& path) {
  std::uint64_t size = 0;
  return platform::FileSizeOf(path, size) ? size : 0;
}

LogFollower::LogFollower(std::string path, std::uint64_t start, LineEvent onLine)
    : path_(std::move(path)), offset_(start), onLine_(std::move(onLine)) {}

LogFollower::~LogFollower() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (poller_.joinable()) poller_.join();
}

void LogFollower::Start(std::chrono::milliseconds period) {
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

void LogFollower::Poll() {
  // The size is taken without opening the log: the writer opens it with no sharing, and every
  // open of ours while it writes could cost it its line.
  std::uint64_t size = 0;
  if (!platform::FileSizeOf(path_, size) || (size == offset_ && looked_))
    return;  // missing while rotated, or no news
  platform::SharedReadFile log;
  if (!OpenToLook(path_, log)) return;  // held by the writer: the next look finds the line
  looked_ = true;
  std::string head = head_;
  if (!SameLog(log, size) || size < offset_) {
    FinishRotated(head);
    offset_ = 0;
    pending_.clear();
    shown_.Reset();
  }
  ReadOn(log, size);
}

void LogFollower::ReadOn(platform::SharedReadFile& log, std::uint64_t size) {
  if (!log.Seek(offset_)) return;
  std::vector<char> block(kReadBlock);
  while (offset_ < size) {
    auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - offset_, kReadBlock));
    std::size_t got = ReadSome(log, block.data(), wanted);
    if (got == 0) break;
    offset_ += got;
    Deliver(block.data(), got);
  }
}

// Lines written to the old log after our last look and before it was moved aside would be lost:
// they are read from the rotated file that starts as the old log did.
void LogFollower::FinishRotated(const std::string& head) {
  if (head.empty() || offset_ == 0) return;
  for (const std::string& candidate : RotatedNames()) {
    std::uint64_t size = 0;
    if (!platform::FileSizeOf(candidate, size) || size < offset_) continue;
    platform::SharedReadFile rotated;
    if (!OpenToLook(candidate, rotated)) continue;
    std::string start(head.size(), '\0');
    if (ReadSome(rotated, start.data(), start.size()) != start.size() || start != head) continue;
    ReadOn(rotated, size);
    return;
  }
}

// The files the writer may have moved the log to: the names it gives them, any moment in place
// of the moment; the newest name first.
std::vector<std::string> LogFollower::RotatedNames() const {
  std::vector<std::string> names = RotatedLogFiles(path_);
  std::reverse(names.begin(), names.end());
  return names;
}

bool LogFollower::SameLog(platform::SharedReadFile& log, std::uint64_t size) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeadBytes)), '\0');
  head.resize(ReadSome(log, head.data(), head.size()));
  std::size_t common = std::min(head.size(), head_.size());
  bool same = head_.empty() || head.compare(0, common, head_, 0, common) == 0;
  head_ = std::move(head);
  return same;
}

void LogFollower::Deliver(const char* bytes, std::size_t count) {
  shown_.Add(std::string_view(bytes, count), pending_);
  std::size_t begin = 0;
  for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::size_t length = end - begin;
    if (length > 0 && pending_[end - 1] == '\r') --length;
    onLine_(pending_.substr(begin, length));
  }
  pending_.erase(0, begin);
}
