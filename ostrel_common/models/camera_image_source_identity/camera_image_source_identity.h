#pragma once
// The stable key of a camera image's source file, as the frame metadata names it. Keys are
// relative, free of traversal and escaped separators, and never a generated "hfg_" name.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ostrel_common {

class CameraImageSourceIdentity {
 public:
  // An identity when the value is an acceptable key; otherwise none.
  static std::optional<CameraImageSourceIdentity> fromMetadata(const nlohmann::ordered_json& value);
  // The value itself when it is an acceptable key; nothing is repaired.
  static std::optional<std::string> normalizeKey(const nlohmann::ordered_json& value);
  static std::optional<std::string> normalizeKey(const std::string& text);

  const std::string& key() const { return key_; }
  // The last "/"-separated segment of the key.
  std::string fileName() const;
  // Keys never reach logs.
  std::string toString() const { return "CameraImageSourceIdentity"; }

  bool operator==(const CameraImageSourceIdentity&) const = default;
  std::size_t hash() const { return std::hash<std::string>{}(key_); }

 private:
  explicit CameraImageSourceIdentity(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

}  // namespace ostrel_common

template <>
struct std::hash<ostrel_common::CameraImageSourceIdentity> {
  std::size_t operator()(const ostrel_common::CameraImageSourceIdentity& id) const { return id.hash(); }
};
