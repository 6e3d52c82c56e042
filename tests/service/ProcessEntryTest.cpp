// The exception box text of the process entry's guard.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/ModulePath.h"
#include "platform/base/OSError.h"
#include "platform/base/Paths.h"
#include "service/ProcessEntry.h"

namespace {

void SomeStep() {}

TEST(ExceptionBoxTextTest, ClassModuleAddressAndTheFullStopRule) {
  struct Case {
    std::exception_ptr error;
    std::string head;  // class name as shown
    std::string tail;  // what follows the first CR LF
  };
  const Case cases[] = {
      {std::make_exception_ptr(Exception("No full stop")), "Exception", "No full stop.\r\n"},
      {std::make_exception_ptr(EOSError("Ends with one.", 5)), "EOSError", "Ends with one.\r\n"},
      {std::make_exception_ptr(EAbort("")), "EAbort", "\r\n"},
      // Anything that is no Exception is shown as one without a message.
      {std::make_exception_ptr(std::runtime_error("hidden")), "Exception", "\r\n"},
      {std::make_exception_ptr(42), "Exception", "\r\n"},
  };
  const std::string module = platform::ExtractFileName(platform::ExecutablePath());
  const std::size_t digits = 2 * sizeof(void*);
  for (const Case& c : cases) {
    std::string text = ExceptionBoxText(c.error, reinterpret_cast<const void*>(&SomeStep));
    std::string head = "Exception " + c.head + " in module " + module + " at ";
    ASSERT_EQ(text.substr(0, head.size()), head) << text;
    std::string address = text.substr(head.size(), digits);
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
    EXPECT_EQ(text.substr(head.size() + digits), ".\r\n" + c.tail) << text;
  }
}

}  // namespace
