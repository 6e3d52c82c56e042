#pragma once
// The outcome of one echo exchange, as the reply event hands it on.
#include <cstdint>
#include <string>

#include "tick/Outcome.h"

enum ReplyKind : std::uint8_t {
  ReplyEcho = 0,
  ReplyError = 1,
  ReplyTimeout = 2,
  ReplyUnreachable = 3,
  ReplyTtlExceeded = 4
};

struct TReplyStatus {
  std::int32_t ReceivedLength = 0;
  std::string SourceAddress;
  std::uint8_t IcmpType = 0;
  std::uint16_t SequenceNumber = 0;
  std::uint32_t RoundTripMs = 0;
  std::uint8_t ReplyTtl = 0;
  ReplyKind Kind = ReplyEcho;
};

namespace icmp {

// The tick's outcome for an exchange that completed with this kind.
constexpr tick::Outcome OutcomeOf(ReplyKind kind) {
  switch (kind) {
    case ReplyEcho:
      return tick::Outcome::Echo;
    case ReplyTimeout:
      return tick::Outcome::Timeout;
    case ReplyUnreachable:
      return tick::Outcome::Unreachable;
    case ReplyTtlExceeded:
      return tick::Outcome::TtlExceeded;
    case ReplyError:
      break;
  }
  return tick::Outcome::Error;
}

}  // namespace icmp
