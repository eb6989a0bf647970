#pragma once
// Payload files written out by hand for loader tests: version byte, little-endian metadata
// length, JSON metadata, then the element bytes.
#include <cstdint>
#include <string>

namespace ostrel_common::loader_testing {

inline std::string olfFile(int version, const std::string& metadata, const std::string& payload) {
  std::string out(1, char(version));
  const auto length = static_cast<std::uint32_t>(metadata.size());
  for (int i = 0; i < 4; ++i) out.push_back(char(std::uint8_t(length >> (8 * i))));
  return out + metadata + payload;
}

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(char(std::uint8_t(v)));
  return out;
}

}  // namespace ostrel_common::loader_testing
