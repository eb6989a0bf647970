#pragma once
// Error families of the recording readers. Every reader of outside bytes fails with one of
// these, never with undefined behaviour: a range error when a read would pass the end of its
// bytes, a format error with a fixed text for malformed content.
#include <stdexcept>
#include <string>

namespace mcap_visualizer {

// Malformed content. Handlers of format errors in general also catch the subclasses.
class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// A read past the end of a byte view, or a length that cannot describe the bytes.
class RangeError : public std::out_of_range {
 public:
  explicit RangeError(const std::string& message) : std::out_of_range(message) {}
};

// An operation that the object's state or its input does not allow ("File too short ...").
class StateError : public std::runtime_error {
 public:
  explicit StateError(const std::string& message) : std::runtime_error(message) {}
};

class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message) : std::invalid_argument(message) {}
};

class UnsupportedError : public std::runtime_error {
 public:
  explicit UnsupportedError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace mcap_visualizer
