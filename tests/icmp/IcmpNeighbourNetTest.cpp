// Linux only: another process's echo traffic on the same machine is not taken for our answer,
// and a destroyed client leaves no socket behind. Runs inside the test network's probe namespace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <thread>
#include "icmp/IdIcmpClient.h"

extern char** environ;

namespace {

// iputils ping, pinging a host until the test ends.
class NeighbourPing {
 public:
  explicit NeighbourPing(const char* host) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("ping"), const_cast<char*>("-q"),
                    const_cast<char*>("-i"),   const_cast<char*>("0.05"),
                    const_cast<char*>("-w"),   const_cast<char*>("60"),
                    const_cast<char*>(host),   nullptr};
    if (posix_spawnp(&pid_, "ping", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~NeighbourPing() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

TEST(EchoExchange, SilentHostStaysSilentWhileAnotherProcessGetsReplies) {
  NeighbourPing neighbour("198.51.100.2");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(neighbour.Running());
  TIdIcmpClient client;
  client.SetHost("203.0.113.2");
  client.SetReceiveTimeout(1000);
  std::vector<TReplyStatus> replies;
  client.OnReply = [&](TIdIcmpClient&, const TReplyStatus& s) { replies.push_back(s); };
  client.ProbeHost();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Kind, ReplyTimeout);
  EXPECT_EQ(replies[0].SourceAddress, "0.0.0.0");
}

TEST(RawSocket, DestroyingTheClientClosesItsSocket) {
  int fd;
  {
    TIdIcmpClient client;
    fd = static_cast<int>(client.OpenSocket().Handle());
    ASSERT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
