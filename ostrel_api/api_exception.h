#pragma once
// Failures of reading an API record from JSON. A caller can tell them from transport errors:
// every decode failure derives from ApiDecodeException.
#include <stdexcept>
#include <string>

namespace ostrel_api {

class ApiDecodeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of the wrong JSON type, a missing required key, a number out of range.
class ApiTypeError : public ApiDecodeException {
 public:
  using ApiDecodeException::ApiDecodeException;
};

// A text that should hold an ISO 8601 date-time but does not.
class ApiFormatError : public ApiDecodeException {
 public:
  using ApiDecodeException::ApiDecodeException;
};

}  // namespace ostrel_api
