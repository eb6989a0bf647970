#include "platform/scene3d/geometry.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::scene3d {

float halfToFloat(std::uint16_t h) {
  const std::uint32_t sign = (h & 0x8000u) << 16;
  const std::uint32_t exponent = (h >> 10) & 0x1F;
  const std::uint32_t mantissa = h & 0x3FF;
  if (exponent == 0) {
    const float v = std::ldexp(static_cast<float>(mantissa), -24);
    return sign ? -v : v;
  }
  if (exponent == 31) return std::bit_cast<float>(sign | 0x7F800000u | (mantissa << 13));
  return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
}

namespace {
template <class V>
int itemCount(const V& values, int itemSize) {
  if (itemSize <= 0) throw std::invalid_argument("item size must be positive");
  return static_cast<int>(values.size() / static_cast<std::size_t>(itemSize));
}
}  // namespace

BufferAttribute::BufferAttribute(std::vector<float> values, int itemSize)
    : type_(ComponentType::Float32), itemSize_(itemSize), count_(itemCount(values, itemSize)) {
  storage_ = std::move(values);
}

BufferAttribute::BufferAttribute(std::vector<std::uint16_t> values, int itemSize, bool halfFloat, bool normalized)
    : type_(halfFloat ? ComponentType::HalfFloat : ComponentType::UInt16),
      itemSize_(itemSize),
      normalized_(!halfFloat && normalized),
      count_(itemCount(values, itemSize)) {
  storage_ = std::move(values);
}

BufferAttribute::BufferAttribute(std::vector<std::uint8_t> values, int itemSize, bool normalized)
    : type_(ComponentType::UInt8), itemSize_(itemSize), normalized_(normalized), count_(itemCount(values, itemSize)) {
  storage_ = std::move(values);
}

BufferAttribute::BufferAttribute(std::vector<std::uint32_t> values, int itemSize)
    : type_(ComponentType::UInt32), itemSize_(itemSize), count_(itemCount(values, itemSize)) {
  storage_ = std::move(values);
}

std::shared_ptr<BufferAttribute> BufferAttribute::fromHalfFloats(std::span<const std::uint16_t> codes, int itemSize) {
  std::vector<std::uint16_t> copy(codes.size());
  if (!codes.empty()) std::memcpy(copy.data(), codes.data(), codes.size_bytes());
  return std::make_shared<BufferAttribute>(std::move(copy), itemSize, true);
}

const void* BufferAttribute::data() const {
  return std::visit([](const auto& v) -> const void* { return v.data(); }, storage_);
}

std::size_t BufferAttribute::byteSize() const {
  return std::visit([](const auto& v) { return v.size() * sizeof(v[0]); }, storage_);
}

int BufferAttribute::componentBytes() const {
  return std::visit([](const auto& v) { return static_cast<int>(sizeof(v[0])); }, storage_);
}

float BufferAttribute::get(int i, int c) const {
  const std::size_t at = static_cast<std::size_t>(i) * itemSize_ + c;
  switch (type_) {
    case ComponentType::Float32: return std::get<std::vector<float>>(storage_)[at];
    case ComponentType::HalfFloat: return halfToFloat(std::get<std::vector<std::uint16_t>>(storage_)[at]);
    case ComponentType::UInt16: {
      const float v = std::get<std::vector<std::uint16_t>>(storage_)[at];
      return normalized_ ? v / 65535.0f : v;
    }
    case ComponentType::UInt8: {
      const float v = std::get<std::vector<std::uint8_t>>(storage_)[at];
      return normalized_ ? v / 255.0f : v;
    }
    case ComponentType::UInt32: return static_cast<float>(std::get<std::vector<std::uint32_t>>(storage_)[at]);
  }
  return 0;
}

void BufferAttribute::set(int i, int c, float value) {
  const std::size_t at = static_cast<std::size_t>(i) * itemSize_ + c;
  switch (type_) {
    case ComponentType::Float32: std::get<std::vector<float>>(storage_)[at] = value; break;
    case ComponentType::HalfFloat:
      throw std::logic_error("half-float attributes are written as codes through storage()");
    case ComponentType::UInt16:
      std::get<std::vector<std::uint16_t>>(storage_)[at] =
          static_cast<std::uint16_t>(std::lround(normalized_ ? value * 65535.0f : value));
      break;
    case ComponentType::UInt8:
      std::get<std::vector<std::uint8_t>>(storage_)[at] =
          static_cast<std::uint8_t>(std::lround(normalized_ ? value * 255.0f : value));
      break;
    case ComponentType::UInt32:
      std::get<std::vector<std::uint32_t>>(storage_)[at] = static_cast<std::uint32_t>(std::lround(value));
      break;
  }
}

void BufferGeometry::setAttribute(const std::string& name, std::shared_ptr<BufferAttribute> attribute) {
  attributes_[name] = std::move(attribute);
  if (name == "position") {
    boundingBox_.reset();
    boundingSphere_.reset();
  }
}

std::shared_ptr<BufferAttribute> BufferGeometry::attribute(const std::string& name) const {
  const auto it = attributes_.find(name);
  return it == attributes_.end() ? nullptr : it->second;
}

void BufferGeometry::computeBoundingBox() {
  Box3f box;
  if (const auto position = attribute("position")) {
    for (int i = 0; i < position->count(); ++i) {
      const Vec3 p = position->getXYZ(i);
      if (p.allFinite()) box.expandByPoint(p);
    }
  }
  boundingBox_ = box;
}

void BufferGeometry::computeBoundingSphere() {
  computeBoundingBox();
  Sphere sphere;
  const auto position = attribute("position");
  if (position && !boundingBox_->isEmpty()) {
    sphere.center = boundingBox_->center();
    double maxSq = 0;
    for (int i = 0; i < position->count(); ++i) {
      const Vec3 p = position->getXYZ(i);
      if (p.allFinite()) maxSq = std::max(maxSq, (p - sphere.center).cast<double>().squaredNorm());
    }
    sphere.radius = static_cast<float>(std::sqrt(maxSq));
  }
  boundingSphere_ = sphere;
}

std::shared_ptr<BufferGeometry> BufferGeometry::box(float width, float height, float depth) {
  const float hx = width / 2, hy = height / 2, hz = depth / 2;
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<std::uint32_t> indices;
  // One face per axis direction: its normal axis, its sign, and the two in-plane axes (u x v = n).
  const int faces[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
  const float half[3] = {hx, hy, hz};
  for (int f = 0; f < 6; ++f) {
    const int n = faces[f][0], u = faces[f][1], v = faces[f][2];
    const float sign = f % 2 == 0 ? 1.0f : -1.0f;
    const auto base = static_cast<std::uint32_t>(positions.size() / 3);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners) {
      float p[3];
      p[n] = sign * half[n];
      p[u] = corner[0] * sign * half[u];
      p[v] = corner[1] * half[v];
      positions.insert(positions.end(), {p[0], p[1], p[2]});
      float normal[3] = {0, 0, 0};
      normal[n] = sign;
      normals.insert(normals.end(), {normal[0], normal[1], normal[2]});
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
  geometry->setAttribute("normal", std::make_shared<BufferAttribute>(std::move(normals), 3));
  geometry->setIndex(std::make_shared<BufferAttribute>(std::move(indices), 1));
  return geometry;
}

std::shared_ptr<BufferGeometry> BufferGeometry::plane(float width, float height) {
  const float hx = width / 2, hy = height / 2;
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(
                                         std::vector<float>{-hx, hy, 0, hx, hy, 0, -hx, -hy, 0, hx, -hy, 0}, 3));
  geometry->setAttribute("normal", std::make_shared<BufferAttribute>(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 3));
  geometry->setAttribute("uv", std::make_shared<BufferAttribute>(std::vector<float>{0, 1, 1, 1, 0, 0, 1, 0}, 2));
  geometry->setIndex(std::make_shared<BufferAttribute>(std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}, 1));
  return geometry;
}

}  // namespace platform::scene3d
