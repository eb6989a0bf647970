#pragma once
// Which camera of a frame took an image: by its position in the frame's image list, or by the
// string code the frame metadata gives it. The two kinds never equal each other.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostrel_common {

class CameraSensorId {
 public:
  enum class Kind { index, stringCode };

  static CameraSensorId fromCameraIndex(std::int64_t index) { return CameraSensorId(Kind::index, index, {}); }
  static CameraSensorId fromStringCode(std::string code) { return CameraSensorId(Kind::stringCode, 0, std::move(code)); }

  Kind kind() const { return kind_; }
  bool isIndex() const { return kind_ == Kind::index; }
  std::int64_t index() const { return index_; }
  const std::string& code() const { return code_; }

  // The text a camera is matched by name with.
  std::string strUid() const { return isIndex() ? std::to_string(index_) : code_; }
  // The name shown for the camera.
  std::string toString() const { return isIndex() ? "Camera " + std::to_string(index_) : code_; }

  bool operator==(const CameraSensorId&) const = default;
  std::size_t hash() const {
    return isIndex() ? std::hash<std::int64_t>{}(index_) : std::hash<std::string>{}(code_) * 31 + 1;
  }

 private:
  CameraSensorId(Kind kind, std::int64_t index, std::string code) : kind_(kind), index_(index), code_(std::move(code)) {}
  Kind kind_;
  std::int64_t index_;
  std::string code_;
};

// Lens model of a camera.
enum class CameraModel { pinhole, doubleSphere };

// Exactly "doublesphere" is the double-sphere model; anything else, or none, is pinhole.
inline CameraModel cameraModelFromString(const std::optional<std::string>& text) {
  return text && *text == "doublesphere" ? CameraModel::doubleSphere : CameraModel::pinhole;
}

}  // namespace ostrel_common

template <>
struct std::hash<ostrel_common::CameraSensorId> {
  std::size_t operator()(const ostrel_common::CameraSensorId& id) const { return id.hash(); }
};
