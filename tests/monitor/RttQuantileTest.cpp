// The round-trip histogram as Prometheus reads it: histogram_quantile's estimate from the bucket
// counts (linear within the bucket that holds the rank, from 0 in the first) against the real
// quantile of the round trips counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "monitor/Metrics.h"

namespace {

using monitor::Outcome;
using std::chrono::microseconds;

// histogram_quantile(q, ...) over the buckets of m, in microseconds.
double EstimatedQuantile(const monitor::Metrics& m, double q) {
  double rank = q * static_cast<double>(m.rttCount);
  double below = 0;
  for (std::size_t i = 0; i < m.rttBounds.size(); ++i) {
    double count = static_cast<double>(m.rttBuckets[i]);
    if (below + count >= rank && count > 0) {
      double lower = i == 0 ? 0 : static_cast<double>(m.rttBounds[i - 1]);
      double upper = static_cast<double>(m.rttBounds[i]);
      return lower + (upper - lower) * (rank - below) / count;
    }
    below += count;
  }
  return static_cast<double>(m.rttBounds.back());  // the rank lies in +Inf
}

// The real quantile, as the round trip at the rank (no interpolation between round trips).
double RealQuantile(std::vector<std::int64_t> roundTrips, double q) {
  std::sort(roundTrips.begin(), roundTrips.end());
  auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(roundTrips.size()))) - 1;
  return static_cast<double>(roundTrips[at]);
}

// Failures for the round trips, where the median's or the 95th percentile's estimate is more
// than 20 % off.
std::string Misses(const std::vector<std::int64_t>& roundTrips) {
  monitor::Metrics m;
  for (std::int64_t us : roundTrips) m.Count(Outcome::Echo, 0, microseconds(us));
  std::string misses;
  for (double q : {0.5, 0.95}) {
    double real = RealQuantile(roundTrips, q), estimate = EstimatedQuantile(m, q);
    if (std::abs(estimate - real) > 0.2 * real) {
      misses += "q" + std::to_string(q) + ": " + std::to_string(estimate) + " us for " +
                std::to_string(real) + " us; ";
    }
  }
  return misses;
}

// Every steady link from 0.5 ms to 2 s, in steps of 0.5 %: the doubling buckets put a steady
// 104 ms at a 95th percentile of 199 ms.
TEST(RttQuantile, EstimatesASteadyLinkWithinAFifth) {
  for (double us = 500; us <= 2'000'000; us *= 1.005) {
    std::vector<std::int64_t> roundTrips(100, std::llround(us));
    EXPECT_EQ(Misses(roundTrips), "") << std::llround(us) << " us";
  }
}

// 20 ms with a jitter of 5 ms either way, spread evenly, apart from a steady 20 ms.
TEST(RttQuantile, TellsAJitteryLinkFromASteadyOne) {
  std::vector<std::int64_t> jittery;
  for (std::int64_t us = 15'000; us <= 25'000; us += 10) jittery.push_back(us);
  EXPECT_EQ(Misses(jittery), "");
  monitor::Metrics steady, spread;
  for (int i = 0; i < 1001; ++i) steady.Count(Outcome::Echo, 0, microseconds(20'000));
  for (std::int64_t us : jittery) spread.Count(Outcome::Echo, 0, microseconds(us));
  EXPECT_GT(EstimatedQuantile(spread, 0.95) - EstimatedQuantile(steady, 0.95), 1000);
}

}  // namespace
