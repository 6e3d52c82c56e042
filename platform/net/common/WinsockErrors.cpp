/*
 * Builds a table of texts from the shared error rows and searches it by code.
 */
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

}  // namespace platform
