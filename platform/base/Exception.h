#pragma once
// The root of every failure the system raises: a fixed message and the class name that the
// exception box shows. Derived classes override ClassName() with their own name.
#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Declares an exception class with its base and its name, as the exception box prints it.
#define QP_DECLARE_EXCEPTION(Name, Base)                              \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// A silent exception: the host drops it without a trace.
QP_DECLARE_EXCEPTION(EAbort, Exception);
// Not enough of a system resource (for instance no timer could be armed).
QP_DECLARE_EXCEPTION(EOutOfResources, Exception);
