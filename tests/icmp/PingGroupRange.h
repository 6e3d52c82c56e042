#pragma once
// Sets the namespace's ping_group_range (IPv4 and IPv6 ping sockets alike) for a test and puts
// the old one back.
#include <fstream>
#include <string>

class PingGroupRange {
 public:
  explicit PingGroupRange(const std::string& range) {
    std::getline(std::ifstream(kRangePath), saved_);
    Write(range);
  }
  ~PingGroupRange() { Write(saved_); }
  PingGroupRange(const PingGroupRange&) = delete;
  PingGroupRange& operator=(const PingGroupRange&) = delete;

 private:
  static constexpr const char* kRangePath = "/proc/sys/net/ipv4/ping_group_range";
  static void Write(const std::string& range) { std::ofstream(kRangePath) << range << "\n"; }
  std::string saved_;
};
