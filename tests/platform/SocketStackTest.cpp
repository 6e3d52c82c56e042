// The socket stack's rules that need no network: the address test, the names that need no
// lookup, the error texts and the exception classes.
#include <gtest/gtest.h>

#include "platform/net/SocketStack.h"
#include "platform/net/WinsockErrors.h"

namespace {

// The refused rows each break the form in one way: too few or too many parts, a part above 255, an
// empty part, letters, a sign, or a space at either end. Leading zeros are allowed. 99999999999
// does not fit in 32 bits, so it must be refused and not wrapped into range.
TEST(AddressTest, AcceptsFourPartsFrom0To255Only) {
  struct Case {
    const char* text;
    bool isIp;
  } cases[] = {
      {"10.20.30.40", true},
      {"0.0.0.0", true},
      {"255.255.255.255", true},
      {"010.20.30.40", true},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"256.1.1.1", false},
      {"1.2.3.256", false},
      {"", false},
      {"1..3.4", false},
      {"1.2.3.", false},
      {"a.b.c.d", false},
      {"-1.2.3.4", false},
      {" 1.2.3.4", false},
      {"1.2.3.4 ", false},
      {"99999999999.1.1.1", false},
  };
  // The quotes make the empty text and the rows with an outer space readable in a failure message.
  for (const Case& c : cases) EXPECT_EQ(platform::IsIP(c.text), c.isIp) << '"' << c.text << '"';
}

TEST(AddressTest, ReadsEachPartAsOneByte) {
  platform::IPv4Address address{};
  // Leading zeros do not mean octal: "051" must give 51, where an octal reading would give 41.
  ASSERT_TRUE(platform::ParseIPv4("198.051.100.2", address));
  EXPECT_EQ(address, (platform::IPv4Address{198, 51, 100, 2}));
  // The text is built from the bytes, so the zero of "051" does not come back.
  EXPECT_EQ(platform::AddressToText(address.data()), "198.51.100.2");
}

// No lookup happens for these (the test machine's resolver is never asked).
TEST(ResolveHost, LocalhostInAnyCaseAndAddressesNeedNoLookup) {
  // Declared first, so it outlives every ResolveHost call below.
  platform::SocketStackUse stack;
  const platform::IPv4Address loopback{127, 0, 0, 1}, address{10, 20, 30, 40};
  EXPECT_EQ(platform::ResolveHost("localhost"), loopback);
  EXPECT_EQ(platform::ResolveHost("LocalHost"), loopback);
  EXPECT_EQ(platform::ResolveHost("LOCALHOST"), loopback);
  EXPECT_EQ(platform::ResolveHost("10.20.30.40"), address);
  EXPECT_EQ(platform::ResolveHost("010.20.30.40"), address);
}

// A code without a table text, such as 11001 or 0, still gets the first line and its CR LF, with
// nothing after them.
TEST(SocketError, MessageIsCodeCrLfAndTheTableText) {
  struct Case {
    std::int32_t code;
    const char* message;
  } cases[] = {
      {10013, "Socket Error # 10013\r\nAccess denied."},
      {10040, "Socket Error # 10040\r\nMessage too long."},
      {10050, "Socket Error # 10050\r\nNetwork is down."},
      {10051, "Socket Error # 10051\r\nNetwork is unreachable."},
      {10060, "Socket Error # 10060\r\nConnection timed out."},
      {10065, "Socket Error # 10065\r\nNo route to host."},
      {11001, "Socket Error # 11001\r\n"},
      {0, "Socket Error # 0\r\n"},
  };
  for (const Case& c : cases) {
    ESocketError e(c.code);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.SocketErrorCode, c.code);
  }
}

TEST(SocketError, TableHoldsExactlyTheWinsockCodes) {
  // Six single codes and the unbroken run 10035 to 10066, 38 in all.
  std::vector<int> codes = {10004, 10009, 10013, 10014, 10022, 10024};
  for (int code = 10035; code <= 10066; ++code) codes.push_back(code);
  for (int code : codes) EXPECT_FALSE(platform::WinsockErrorText(code).empty()) << code;
  // Mostly the neighbours of the listed codes: 10034 and 10067 enclose the run, and 10023 is the
  // gap between 10022 and 10024.
  for (int code : {10003, 10005, 10023, 10034, 10067, 11001, 11002})
    EXPECT_EQ(platform::WinsockErrorText(code), "") << code;
}

TEST(SocketLayerExceptions, HaveTheirNamesMessagesAndBases) {
  // Taking the base by reference makes each call go through ENetException, so the derived class's
  // name must still come out.
  auto check = [](const ENetException& e, const char* name, const char* message) {
    EXPECT_STREQ(e.ClassName(), name);
    EXPECT_EQ(e.Message(), message);
  };
  check(EInvalidSocket(), "EInvalidSocket", "Cannot allocate socket.");
  check(EPackageSizeTooBig(), "EPackageSizeTooBig", "Package Size Too Big.");
  check(ENotAllBytesSent(), "ENotAllBytesSent", "Not all bytes sent.");
  check(EConnClosedGracefully(), "EConnClosedGracefully", "Connection Closed Gracefully.");
  check(EStackCanNotLoadWinsock("wsock32.dll"), "EStackCanNotLoadWinsock",
        "wsock32.dll could not be loaded.");
  // Only the name is checked here, since this message depends on the code.
  EXPECT_STREQ(ESocketError(1).ClassName(), "ESocketError");
  // Handlers that catch a base rely on these relations; a changed base stops the build.
  static_assert(std::is_base_of_v<ESocketHandleError, EPackageSizeTooBig>);
  static_assert(std::is_base_of_v<ESocketHandleError, ENotAllBytesSent>);
  static_assert(std::is_base_of_v<ESilentException, EConnClosedGracefully>);
  static_assert(std::is_base_of_v<Exception, ENetException>);
}

TEST(SocketHandle, WaitOnASocketThatIsNotAllocatedIsAClosedConnection) {
  platform::SocketStackUse stack;
  platform::TSocketHandle socket;
  socket.CloseSocket();  // nothing to close: no effect
  EXPECT_FALSE(socket.HandleAllocated());
  // The wait throws instead of returning false, so a caller cannot mistake a missing socket for
  // one with no data yet.
  EXPECT_THROW(socket.Readable(0), EConnClosedGracefully);
}

}  // namespace

TEST(AddressToText6, ShortFormWithTheLongestZeroRunCut) {
  struct Case {
    platform::IPv6Address bytes;
    const char* text;
  } cases[] = {
      {{}, "::"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
      {{0x20, 0x01, 0x0d, 0xb8, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02}, "2001:db8:100::2"},
      {{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "fe80::1"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, "2001:db8:0:1::1:0"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, "2001:db8::1:0:0:1"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, "2001:db8:1:1:1:1:1:1"},
      {{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, "2001:db8:0:1:1:1:1:1"},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "100::"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::AddressToText6(c.bytes.data()), c.text);
}

TEST(ParseAddressFamily, FourSixOrAny) {
  platform::AddressFamily family = platform::AddressFamily::V4;
  EXPECT_TRUE(platform::ParseAddressFamily(" 6 ", family));
  EXPECT_EQ(family, platform::AddressFamily::V6);
  EXPECT_TRUE(platform::ParseAddressFamily("ANY", family));
  EXPECT_EQ(family, platform::AddressFamily::Any);
  for (const char* bad : {"", "v6", "46", "ipv4", "0"})
    EXPECT_FALSE(platform::ParseAddressFamily(bad, family)) << bad;
}
