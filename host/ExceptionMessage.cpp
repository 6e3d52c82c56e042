/*
 * Turns a captured exception into text by rethrowing it and letting the catch clauses sort it by
 * type.
 */
#include "host/ExceptionMessage.h"

#include "platform/base/Exception.h"

namespace host {

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string();
  }
}

}  // namespace host
