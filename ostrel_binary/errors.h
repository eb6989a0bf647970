#pragma once
// Error kinds shared by the binary format readers. A read past the end of a buffer or a write
// past the end of an output is a RangeError; input that is well-framed but inconsistent (too few
// bytes for a declared length, a declared size that cannot be honoured) is a StateError; a caller
// passing an impossible argument gets an ArgumentError.
#include <stdexcept>
#include <string>

namespace ostrel_binary {

class RangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class StateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& name, const std::string& message)
      : std::invalid_argument("Invalid argument (" + name + "): " + message), name_(name) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace ostrel_binary
