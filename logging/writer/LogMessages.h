#pragma once
// The fixed texts of the log's lines, shared by the service that writes them and the programs
// that read them back.
#include <string_view>

inline constexpr std::string_view kProgramExecute = "Program execute";
inline constexpr std::string_view kProgramExit = "Program exit";
inline constexpr std::string_view kSendingEcho = "Odesilam echo: ";  // followed by the host
inline constexpr std::string_view kEchoReceived = "An Echo was received";
inline constexpr std::string_view kErrorOccurred = "An error has occurred";
inline constexpr std::string_view kTimeoutOccurred =
    "Timeout occurred before a response was received";
inline constexpr std::string_view kAddressNotAvailable =
    "The address for the ICMP message is not available";
inline constexpr std::string_view kTtlExceeded = "Time-To-Live exceeded for an ICMP response";
