#pragma once
// Vertex data: typed buffer attributes (32-bit floats, IEEE half floats, normalised or plain
// integers) with a version that tells the renderer to upload them again, and geometries that
// name their attributes and optionally index them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene3d/math.h"

namespace platform::scene3d {

enum class ComponentType { Float32, HalfFloat, UInt8, UInt16, UInt32 };

// IEEE half to float, exact (infinities and NaN included).
float halfToFloat(std::uint16_t h);

class BufferAttribute {
 public:
  using Storage = std::variant<std::vector<float>, std::vector<std::uint16_t>, std::vector<std::uint8_t>,
                               std::vector<std::uint32_t>>;

  BufferAttribute(std::vector<float> values, int itemSize);
  // 16-bit codes read as half floats, or as integers when `halfFloat` is false.
  BufferAttribute(std::vector<std::uint16_t> values, int itemSize, bool halfFloat, bool normalized = false);
  BufferAttribute(std::vector<std::uint8_t> values, int itemSize, bool normalized);
  BufferAttribute(std::vector<std::uint32_t> values, int itemSize);
  // Kinds of attributes with a meaning of their own derive from it.
  virtual ~BufferAttribute() = default;

  // Copies half-float codes into a new attribute (the staging copy the GPU upload reads).
  static std::shared_ptr<BufferAttribute> fromHalfFloats(std::span<const std::uint16_t> codes, int itemSize);

  ComponentType type() const { return type_; }
  int itemSize() const { return itemSize_; }
  bool normalized() const { return normalized_; }
  int count() const { return count_; }
  const void* data() const;
  std::size_t byteSize() const;
  int componentBytes() const;

  // Value of component c of item i as a float (normalised integers map to 0..1).
  float get(int i, int c) const;
  Vec3 getXYZ(int i) const { return vec3(get(i, 0), itemSize_ > 1 ? get(i, 1) : 0, itemSize_ > 2 ? get(i, 2) : 0); }
  // Writes one component; integer storage takes the value as is (rounded).
  void set(int i, int c, float value);

  Storage& storage() { return storage_; }
  // Read once per instance of an instanced mesh instead of once per vertex.
  bool perInstance = false;
  std::uint64_t version() const { return version_; }
  // Asks the renderer to upload the data again before the next draw.
  void markNeedsUpdate() { ++version_; }

 private:
  Storage storage_;
  ComponentType type_;
  int itemSize_;
  bool normalized_ = false;
  int count_ = 0;
  std::uint64_t version_ = 0;
};

class BufferGeometry {
 public:
  void setAttribute(const std::string& name, std::shared_ptr<BufferAttribute> attribute);
  std::shared_ptr<BufferAttribute> attribute(const std::string& name) const;
  const std::map<std::string, std::shared_ptr<BufferAttribute>>& attributes() const { return attributes_; }
  void setIndex(std::shared_ptr<BufferAttribute> index) { index_ = std::move(index); }
  const std::shared_ptr<BufferAttribute>& index() const { return index_; }

  // Draw only these vertices (or indices); count -1 means to the end.
  int drawStart = 0;
  int drawCount = -1;

  const std::optional<Box3f>& boundingBox() const { return boundingBox_; }
  const std::optional<Sphere>& boundingSphere() const { return boundingSphere_; }
  // Over the finite positions; an empty box and a sphere of radius -1 when there are none.
  void computeBoundingBox();
  void computeBoundingSphere();
  // For owners that know their bounds (or only a prefix of the buffer holds live vertices).
  void setBoundingBox(const Box3f& box) { boundingBox_ = box; }
  void setBoundingSphere(const Sphere& sphere) { boundingSphere_ = sphere; }

  // A box of the given sizes centred on the origin, 24 vertices and 36 indices.
  static std::shared_ptr<BufferGeometry> box(float width, float height, float depth);
  // A rectangle in the x-y plane centred on the origin, facing +z: 4 vertices with normals and
  // texture coordinates (0..1, v up), 6 indices.
  static std::shared_ptr<BufferGeometry> plane(float width, float height);

 private:
  std::map<std::string, std::shared_ptr<BufferAttribute>> attributes_;
  std::shared_ptr<BufferAttribute> index_;
  std::optional<Box3f> boundingBox_;
  std::optional<Sphere> boundingSphere_;
};

}  // namespace platform::scene3d
