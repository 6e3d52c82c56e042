#include "report/Outages.h"

#include <algorithm>
#include <limits>

#include "platform/files/Files.h"

namespace report {
namespace {

std::uint32_t Clamped(Seconds seconds) {
  return static_cast<std::uint32_t>(
      std::clamp<Seconds>(seconds, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Longest first; the start decides between two as long.
bool Longer(const Outage& a, const Outage& b) {
  if (a.duration != b.duration) return a.duration > b.duration;
  return a.start < b.start;
}

// A run of the file read on in pieces during the merge.
struct RunReader {
  std::size_t next = 0, end = 0;  // outages of the file still to read
  std::vector<Outage> piece;
  std::size_t at = 0;
};

constexpr std::size_t kPiece = 256;

}  // namespace

Outages::Outages(Period period, const LocalZone& zone, OutageOrder order, Handler handler)
    : start_(period.Start(zone)),
      end_(period.End(zone)),
      order_(order),
      handler_(std::move(handler)) {}

Outages::~Outages() = default;

void Outages::Ticks(const TickRun& run) {
  // The first echo ends an outage; the first tick without one begins it.
  if (run.outcome == Outcome::Echo) {
    if (open_) Close(run.first, false);
    return;
  }
  if (!open_) {
    current_ = Outage{};
    current_.start = run.first;
    open_ = true;
  }
  current_.ticks[static_cast<int>(run.outcome)] += static_cast<std::uint32_t>(run.count);
}

void Outages::Unmonitored(Seconds from, Seconds to) {
  if (open_) current_.notMonitored = Clamped(current_.notMonitored + (to - from));
}

void Outages::End(Seconds last) {
  if (open_) Close(last, true);
  SortHeld();
}

void Outages::Close(Seconds end, bool ongoing) {
  open_ = false;
  // A clock set back gives no negative length.
  current_.duration = Clamped(end - current_.start);
  current_.ongoing = ongoing;
  if (current_.End() < start_ || current_.start >= end_) return;
  if (handler_) {
    handler_(current_);
  } else {
    Keep(current_);
  }
}

void Outages::Keep(const Outage& outage) {
  ++count_;
  held_.push_back(outage);
  sorted_ = false;
  // Without a temporary file they stay in memory.
  if (held_.size() >= kHeld) SpillHeld();
}

void Outages::SortHeld() {
  if (!sorted_ && order_ == OutageOrder::LongestFirst)
    std::sort(held_.begin(), held_.end(), Longer);
  sorted_ = true;
}

bool Outages::SpillHeld() {
  if (!spill_.IsOpen()) {
    // For this report alone, and gone with it however it ends (an interrupt, a kill).
    spill_ = platform::CreateScratchFile(platform::TempFolder(), "quelt-report-");
    if (!spill_.IsOpen()) return false;
  }
  SortHeld();
  std::size_t bytes = held_.size() * sizeof(Outage);
  std::size_t before = 0;
  for (std::size_t run : runs_) before += run;
  if (!spill_.Seek(static_cast<std::int64_t>(before * sizeof(Outage))) ||
      spill_.Write(held_.data(), bytes) != bytes) {
    return false;
  }
  runs_.push_back(held_.size());
  held_.clear();
  return true;
}

bool Outages::ReadSpilled(std::size_t index, Outage* into, std::size_t count) const {
  std::size_t bytes = count * sizeof(Outage);
  return spill_.Seek(static_cast<std::int64_t>(index * sizeof(Outage))) &&
         spill_.Read(into, bytes) == bytes;
}

void Outages::ForEach(const std::function<void(const Outage&)>& each) const {
  std::vector<RunReader> runs;
  std::size_t first = 0;
  for (std::size_t run : runs_) {
    runs.push_back({first, first + run, {}, 0});
    first += run;
  }
  // Refills a run's piece when it is used up; false at the run's end or on a failed read.
  auto head = [this](RunReader& run) -> const Outage* {
    if (run.at == run.piece.size()) {
      std::size_t count = std::min(kPiece, run.end - run.next);
      run.piece.resize(count);
      run.at = 0;
      if (count == 0 || !ReadSpilled(run.next, run.piece.data(), count)) {
        run.piece.clear();
        return nullptr;
      }
      run.next += count;
    }
    return &run.piece[run.at];
  };
  if (order_ == OutageOrder::Time) {
    for (RunReader& run : runs) {
      for (const Outage* o; (o = head(run)) != nullptr; ++run.at) each(*o);
    }
    for (const Outage& o : held_) each(o);
    return;
  }
  // Longest first: the runs and what is held merged, a few of each run in memory at a time.
  std::size_t inHeld = 0;
  for (;;) {
    const Outage* best = inHeld < held_.size() ? &held_[inHeld] : nullptr;
    RunReader* from = nullptr;
    for (RunReader& run : runs) {
      const Outage* o = head(run);
      if (o != nullptr && (best == nullptr || Longer(*o, *best))) best = o, from = &run;
    }
    if (best == nullptr) return;
    each(*best);
    if (from != nullptr) {
      ++from->at;
    } else {
      ++inHeld;
    }
  }
}

}  // namespace report
