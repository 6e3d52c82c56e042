#include "service/ProcessEntry.h"

#include <cinttypes>
#include <cstdio>

#include "platform/base/Exception.h"
#include "platform/base/ModulePath.h"
#include "platform/dialogs/Dialogs.h"

std::string ExceptionBoxText(std::exception_ptr error, const void* faultAddress) {
  std::string className = "Exception";
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    className = e.ClassName();
    message = e.Message();
  } catch (...) {
  }
  platform::CodeLocation where = platform::LocateCode(faultAddress);
  // Two hex digits for each byte of a pointer, plus the terminator: 17 characters where pointers
  // have 8 bytes.
  char offset[2 * sizeof(void*) + 1];
  std::snprintf(offset, sizeof offset, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                where.offset);
  std::string text = "Exception " + className + " in module " + where.moduleFileName + " at " +
                     offset + ".\r\n" + message;
  if (!message.empty() && message.back() != '.') text += '.';
  return text + "\r\n";
}

int RunGuarded(TServiceApplication& Application, std::initializer_list<HostStep> steps) {
  HostStep current = nullptr;
  try {
    for (HostStep step : steps) {
      // Set before the call, so that the handler knows which step threw.
      current = step;
      step(Application);
    }
  } catch (...) {
    platform::ShowExceptionBox(
        ExceptionBoxText(std::current_exception(), reinterpret_cast<const void*>(current)));
  }
  return Application.ExitCode();
}
