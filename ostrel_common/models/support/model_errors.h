#pragma once
// Error types thrown by the shared geometry models. Each carries a fixed, human-readable message;
// callers catch them into state or report them through telemetry.
#include <stdexcept>
#include <string>

namespace ostrel_common {

// Malformed input text or JSON (a number or UUID that does not parse, an unknown enum text).
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument that the operation cannot work with (missing companion input, wrong JSON kind).
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// An index, position or element that is not there.
class IndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// An operation asked of a value in a state that does not allow it.
class StateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace ostrel_common
