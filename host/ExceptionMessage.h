#pragma once
#include <exception>
#include <string>

namespace host {

// The message of a thrown object: Exception's own, std::exception's what(), else empty.
std::string ExceptionMessage(std::exception_ptr error);

}  // namespace host
