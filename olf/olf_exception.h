#pragma once
// Errors of the OLF container code that carry a machine-readable code next to the message.
#include <stdexcept>
#include <string>

namespace olf {

class OlfException : public std::runtime_error {
 public:
  OlfException(std::string code, const std::string& message)
      : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }
  std::string message() const { return what(); }

 private:
  std::string code_;
};

}  // namespace olf
