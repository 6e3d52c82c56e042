// Linux: without the privilege for raw sockets, the echo exchange runs over an ICMP datagram
// socket and gives the raw socket's outcomes. Runs inside the test network's probe namespace as
// root, which sets the namespace's net.ipv4.ping_group_range and runs each scenario twice: as
// root over the raw socket and, in a child, as the unprivileged user 65534.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include "icmp/IcmpClient.h"
#include "platform/net/TickClock.h"
#include "tests/icmp/NeighbourPing.h"
#include "tests/icmp/NetProbe.h"
#include "tests/icmp/PingGroupRange.h"
#include "wire/ByteOrder.h"
#include "wire/InternetChecksum.h"

namespace {

constexpr uid_t kNobody = 65534;

// What a scenario ended with: the decoded status of its last exchange, or the exception.
struct Outcome {
  std::string failure;  // "<class> <message>", empty when an exchange completed
  TReplyStatus status;
  std::uint32_t decodedAt = 0;  // the tick count just after it, for the error kinds' time word
  long long roundTripUs = -1;   // the client's round trip of it
  bool socketLeft = false;
};

Outcome Failed(const std::string& why) {
  Outcome o;
  o.failure = why;
  return o;
}

// One field a line, the failure last (its message may hold line ends).
std::string Serialise(const Outcome& o) {
  std::ostringstream out;
  const TReplyStatus& s = o.status;
  out << int(s.Kind) << '\n'
      << s.SourceAddress << '\n'
      << int(s.IcmpType) << '\n'
      << s.SequenceNumber << '\n'
      << s.RoundTripMs << '\n'
      << int(s.ReplyTtl) << '\n'
      << s.ReceivedLength << '\n'
      << o.decodedAt << '\n'
      << o.socketLeft << '\n'
      << o.roundTripUs << '\n'
      << o.failure;
  return out.str();
}

Outcome Deserialise(const std::string& text) {
  std::istringstream in(text);
  std::string line[10];
  for (std::string& l : line) std::getline(in, l);
  Outcome o;
  std::getline(in, o.failure, '\0');
  TReplyStatus& s = o.status;
  s.Kind = static_cast<ReplyKind>(std::stoi(line[0]));
  s.SourceAddress = line[1];
  s.IcmpType = static_cast<std::uint8_t>(std::stoi(line[2]));
  s.SequenceNumber = static_cast<std::uint16_t>(std::stoul(line[3]));
  s.RoundTripMs = static_cast<std::uint32_t>(std::stoul(line[4]));
  s.ReplyTtl = static_cast<std::uint8_t>(std::stoi(line[5]));
  s.ReceivedLength = std::stoi(line[6]);
  o.decodedAt = static_cast<std::uint32_t>(std::stoul(line[7]));
  o.socketLeft = line[8] == "1";
  o.roundTripUs = std::stoll(line[9]);
  return o;
}

using Scenario = std::function<void(TIcmpClient&)>;

// Runs a scenario on a fresh client; its last OnReply status or its exception is the outcome.
Outcome RunHere(const Scenario& scenario) {
  CapturedProbe probe;
  Outcome o;
  try {
    scenario(probe.client);
  } catch (const Exception& e) {
    o.failure = std::string(e.ClassName()) + " " + e.Message();
  }
  o.decodedAt = platform::TickCount();
  if (!probe.replies.empty()) o.status = probe.replies.back();
  o.roundTripUs = probe.roundTrip.count();
  o.socketLeft = probe.client.SocketAllocated();
  return o;
}

// The scenario in a child that runs as user and group 65534 without supplementary groups, where
// the raw socket must be refused. Bounded in time.
Outcome RunAsNobody(const Scenario& scenario) {
  int link[2];
  if (pipe(link) != 0) return Failed("pipe failed");
  pid_t child = fork();
  if (child == 0) {
    close(link[0]);
    std::string text;
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      text = Serialise(Failed("cannot become 65534"));
    } else if (int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP); fd >= 0 || errno != EPERM) {
      text = Serialise(Failed("a raw socket was not refused"));
    } else {
      text = Serialise(RunHere(scenario));
    }
    ssize_t ignored = write(link[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(link[1]);
  std::string text;
  char chunk[512];
  pollfd entry{link[0], POLLIN, 0};
  while (poll(&entry, 1, 30000) == 1) {
    ssize_t n = read(link[0], chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  close(link[0]);
  kill(child, SIGKILL);  // a child still running has hung
  waitpid(child, nullptr, 0);
  return text.empty() ? Failed("no outcome from the child") : Deserialise(text);
}

void Probe(TIcmpClient& client, const char* host, std::int32_t timeout = 3000) {
  client.SetHost(host);
  client.SetReceiveTimeout(timeout);
  client.ProbeHost();
}

// Field by field. The time word of an error is quoted bytes, the same in both: compared through
// the tick count at which it was decoded.
void ExpectSameOutcome(const Outcome& raw, const Outcome& standIn) {
  EXPECT_EQ(standIn.failure, raw.failure);
  EXPECT_EQ(standIn.socketLeft, raw.socketLeft);
  const TReplyStatus &r = raw.status, &s = standIn.status;
  EXPECT_EQ(s.Kind, r.Kind);
  EXPECT_EQ(s.SourceAddress, r.SourceAddress);
  EXPECT_EQ(s.IcmpType, r.IcmpType);
  EXPECT_EQ(s.SequenceNumber, r.SequenceNumber);
  EXPECT_EQ(s.ReplyTtl, r.ReplyTtl);
  EXPECT_EQ(s.ReceivedLength, r.ReceivedLength);
  if (r.Kind == ReplyEcho) {
    EXPECT_LT(r.RoundTripMs, 1000u);
    EXPECT_LT(s.RoundTripMs, 1000u);
  } else if (r.Kind == ReplyTimeout) {
    EXPECT_EQ(s.RoundTripMs, 0u);
  } else {
    std::uint32_t rawWord = raw.decodedAt - r.RoundTripMs;
    std::uint32_t standInWord = standIn.decodedAt - s.RoundTripMs;
    EXPECT_LT(standInWord - rawWord + 1000u, 2000u) << rawWord << " " << standInWord;
  }
}

TEST(PingSocket, UnprivilegedExchangesGiveTheRawSocketsOutcomes) {
  PingGroupRange range("65534 65534");
  struct Case {
    const char* name;
    int kind;  // what the raw socket gives; -1: an exception
    Scenario scenario;
    bool neighbour = false;  // another process pings the answering host meanwhile
  } cases[] = {
      {"answering host, twice", ReplyEcho,
       [](TIcmpClient& c) {
         Probe(c, "answering.test");
         Probe(c, "198.51.100.2");
       }},
      {"loopback", ReplyEcho, [](TIcmpClient& c) { Probe(c, "LocalHost"); }},
      {"silent host", ReplyTimeout, [](TIcmpClient& c) { Probe(c, "silent.test", 500); }},
      {"unreachable", ReplyUnreachable, [](TIcmpClient& c) { Probe(c, "198.18.0.1"); }},
      {"time to live exceeded", ReplyTtlExceeded, [](TIcmpClient& c) { Probe(c, "loop.test"); }},
      {"name that does not resolve", -1, [](TIcmpClient& c) { Probe(c, "nowhere.test"); }},
      {"another process's replies", ReplyTimeout,
       [](TIcmpClient& c) { Probe(c, "silent.test", 1000); }, true},
      // An ICMP error that came in after its probe stays pending on the socket: the next
      // exchange must neither fail its send or receive with it nor take it for its answer.
      {"error pending from an earlier request", ReplyEcho,
       [](TIcmpClient& c) {
         c.ComposeRequest();
         c.SendDatagram("198.18.0.1", 0, c.RequestBuffer(), c.RequestLength());
         // The error has come in: a datagram on the raw socket, a pending error on the ping
         // socket (poll reports it without taking it).
         pollfd entry{static_cast<int>(c.OpenSocket().Handle()), POLLIN, 0};
         if (poll(&entry, 1, 3000) != 1) throw Exception("no error came in");
         Probe(c, "answering.test");
       }},
      // A padded answer, reassembled from two fragments, longer than the reply buffer.
      {"answer longer than the reply buffer", ReplyEcho,
       [](TIcmpClient& c) {
         c.ComposeRequest();
         std::vector<std::uint8_t> padded(2000, 0x45);
         std::copy_n(c.RequestBuffer(), c.RequestLength(), padded.begin());
         padded[2] = padded[3] = 0;
         wire::PutLe16(&padded[2], wire::InternetChecksum(padded.data(), 2000));
         c.SendDatagram("198.51.100.2", 0, padded.data(), 2000);
         c.CollectReply();
         c.CloseSocket();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<NeighbourPing> neighbour;
    if (c.neighbour) {
      IcmpWatch watch;
      neighbour.emplace("198.51.100.2");
      ASSERT_TRUE(watch.AwaitEchoReplyFrom("198.51.100.2"))
          << "the neighbour's replies do not come";
    }
    Outcome raw = RunHere(c.scenario);
    EXPECT_EQ(raw.failure.empty() ? int(raw.status.Kind) : -1, c.kind) << raw.failure;
    Outcome standIn = RunAsNobody(c.scenario);
    ExpectSameOutcome(raw, standIn);
  }
}

// The round trip ends when the answer arrived, not when the thread got to read it: here the
// answer waits in the socket for 400 ms, as when a loaded machine wakes the thread late.
TEST(PingSocket, RoundTripIsTheArrivalsNotTheReads) {
  PingGroupRange range("65534 65534");
  Scenario lateRead = [](TIcmpClient& c) {
    c.SetHost("198.51.100.2");
    c.SetReceiveTimeout(3000);
    c.ComposeRequest();
    c.TransmitRequest();
    usleep(400000);
    c.CollectReply();
    c.CloseSocket();
  };
  for (bool unprivileged : {false, true}) {
    SCOPED_TRACE(unprivileged ? "ping socket" : "raw socket");
    Outcome o = unprivileged ? RunAsNobody(lateRead) : RunHere(lateRead);
    ASSERT_EQ(o.failure, "");
    EXPECT_EQ(o.status.Kind, ReplyEcho);
    EXPECT_GT(o.roundTripUs, 0);
    EXPECT_LT(o.roundTripUs, 100000);
  }
}

TEST(PingSocket, WithoutPingSocketsTheUnprivilegedProbeCannotAllocateASocket) {
  PingGroupRange range("1 0");
  Outcome o = RunAsNobody([](TIcmpClient& c) { Probe(c, "answering.test"); });
  EXPECT_EQ(o.failure, "EInvalidSocket Cannot allocate socket.");
  EXPECT_EQ(o.status.SourceAddress, "");  // no reply was reported
  EXPECT_FALSE(o.socketLeft);
}

}  // namespace
