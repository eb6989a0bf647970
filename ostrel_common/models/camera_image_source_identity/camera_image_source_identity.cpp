#include "ostrel_common/models/camera_image_source_identity/camera_image_source_identity.h"

#include <algorithm>
#include <cctype>

namespace ostrel_common {

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A relative URI reference without scheme and authority: the first segment holds no ":"
// (which would make it a scheme, a drive letter included), "//" would start an authority, and
// every "%" starts a valid escape.
bool isSchemelessRelativeReference(const std::string& s) {
  if (s.rfind("//", 0) == 0) return false;
  const std::size_t firstSlash = s.find('/');
  const std::size_t colon = s.find(':');
  if (colon != std::string::npos && colon < firstSlash) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && (i + 2 >= s.size() || !isHex(s[i + 1]) || !isHex(s[i + 2]))) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> CameraImageSourceIdentity::normalizeKey(const std::string& s) {
  if (s.empty()) return std::nullopt;
  if (s.find_first_of("\\?#") != std::string::npos) return std::nullopt;
  for (unsigned char c : s) {
    if (c < 32 || c == 127) return std::nullopt;
  }
  if (!isSchemelessRelativeReference(s)) return std::nullopt;
  if (s.front() == '/') return std::nullopt;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = s.find('/', start);
    const std::string segment = s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment.empty() || segment == "." || segment == ".." || segment.rfind("hfg_", 0) == 0) return std::nullopt;
    const std::string l = lower(segment);
    if (l.find("%2f") != std::string::npos || l.find("%5c") != std::string::npos) return std::nullopt;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return s;
}

std::optional<std::string> CameraImageSourceIdentity::normalizeKey(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return std::nullopt;
  return normalizeKey(value.get<std::string>());
}

std::optional<CameraImageSourceIdentity> CameraImageSourceIdentity::fromMetadata(const nlohmann::ordered_json& value) {
  auto key = normalizeKey(value);
  if (!key) return std::nullopt;
  return CameraImageSourceIdentity(std::move(*key));
}

std::string CameraImageSourceIdentity::fileName() const {
  const std::size_t slash = key_.rfind('/');
  return slash == std::string::npos ? key_ : key_.substr(slash + 1);
}

}  // namespace ostrel_common
