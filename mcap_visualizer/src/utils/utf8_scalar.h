#pragma once
// Strict UTF-8 decoding of every string of the recording formats.
#include <cstdint>
#include <span>
#include <string>

namespace mcap_visualizer {

// Validates the bytes as UTF-8 and returns them as text. Malformed sequences (stray or missing
// continuation bytes, overlong forms, surrogates, values above U+10FFFF) fail with a
// FormatException. A leading byte-order mark is kept as the character U+FEFF.
std::string decodeUtf8Scalar(std::span<const std::uint8_t> bytes);

}  // namespace mcap_visualizer
