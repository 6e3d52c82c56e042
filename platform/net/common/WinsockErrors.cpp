#include "platform/net/WinsockErrors.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
struct WinsockErrorEntry {
  std::int32_t code;
  const char* text;
};

// The POSIX names fall into the dropped variadic part, so they need not exist on Windows.
#define QP_WINSOCK_TEXT(name, code, text, ...) {code, text},
constexpr WinsockErrorEntry kWinsockErrors[] = {QP_WINSOCK_ERRORS(QP_WINSOCK_TEXT)};
#undef QP_WINSOCK_TEXT
static_assert(std::size(kWinsockErrors) == 38);
}  // namespace

std::string WinsockErrorText(std::int32_t code) {
  auto entry = std::find_if(std::begin(kWinsockErrors), std::end(kWinsockErrors),
                            [code](const WinsockErrorEntry& e) { return e.code == code; });
  // 11001, a resolver error, has no row and gives "".
  return entry == std::end(kWinsockErrors) ? std::string() : std::string(entry->text);
}

std::string SocketErrorWords(std::int32_t code) {
  switch (code) {
    case kWSAHOST_NOT_FOUND:
      return "the name is not found";
    case kWSATRY_AGAIN:
      return "no name server answered the lookup of the name";
    case kWSANO_RECOVERY:
      return "the lookup of the name failed for good";
    case kWSANO_DATA:
      return "the name has no IPv4 address";
    default:
      break;
  }
  std::string text = WinsockErrorText(code);
  if (text.empty()) return "error " + std::to_string(code);
  if (text.back() == '.') text.pop_back();
  if (text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace platform
