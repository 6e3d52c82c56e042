#pragma once
// Socket error numbers as Winsock counts them. Both targets report errors in this numbering, so
// that a message reads the same on Windows and on Linux.
#include <cstdint>
#include <string>

namespace platform {

inline constexpr std::int32_t kWSAEINTR = 10004;
inline constexpr std::int32_t kWSAEINVAL = 10022;
inline constexpr std::int32_t kWSAEMSGSIZE = 10040;
inline constexpr std::int32_t kWSAENOPROTOOPT = 10042;
inline constexpr std::int32_t kWSAENOBUFS = 10055;
inline constexpr std::int32_t kWSAHOST_NOT_FOUND = 11001;
inline constexpr std::int32_t kWSATRY_AGAIN = 11002;
inline constexpr std::int32_t kWSANO_RECOVERY = 11003;
inline constexpr std::int32_t kWSANO_DATA = 11004;

// The one-line text for a code of the table, or "" for any other code.
std::string WinsockErrorText(std::int32_t code);

}  // namespace platform
