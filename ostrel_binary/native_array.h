#pragma once
// Typed arrays in native memory: one class per element type, element count, bytes per element,
// bulk copy from a list at an offset, a typed view and explicit release. Whoever receives an
// array owns it; release() frees the memory early, the destructor frees it otherwise.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "ostrel_binary/errors.h"

namespace ostrel_binary {

class NativeTypedArray {
 public:
  virtual ~NativeTypedArray() = default;
  virtual std::size_t length() const = 0;
  virtual std::size_t bytesPerElement() const = 0;
  std::size_t byteLength() const { return length() * bytesPerElement(); }
  // The raw element bytes in native byte order.
  virtual std::span<std::uint8_t> rawBytes() = 0;
  virtual std::span<const std::uint8_t> rawBytes() const = 0;
  virtual void release() = 0;
  virtual bool isReleased() const = 0;
};

template <typename T>
class NativeArray : public NativeTypedArray {
 public:
  using value_type = T;
  struct Uninitialized {};

  NativeArray() = default;
  // Zero-filled.
  explicit NativeArray(std::size_t length) : data_(new T[length]()), length_(length) {}
  // For callers that overwrite every element right away.
  NativeArray(std::size_t length, Uninitialized)
      : data_(std::make_unique_for_overwrite<T[]>(length)), length_(length) {}
  NativeArray(NativeArray&&) noexcept = default;
  NativeArray& operator=(NativeArray&&) noexcept = default;

  std::size_t length() const override { return length_; }
  std::size_t bytesPerElement() const override { return sizeof(T); }
  std::span<std::uint8_t> rawBytes() override {
    return {reinterpret_cast<std::uint8_t*>(data_.get()), length_ * sizeof(T)};
  }
  std::span<const std::uint8_t> rawBytes() const override {
    return {reinterpret_cast<const std::uint8_t*>(data_.get()), length_ * sizeof(T)};
  }
  void release() override {
    data_.reset();
    length_ = 0;
    released_ = true;
  }
  bool isReleased() const override { return released_; }

  std::span<T> view() { return {data_.get(), length_}; }
  std::span<const T> view() const { return {data_.get(), length_}; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  // Copies `values` to the array starting at element `offset`.
  void setAll(std::size_t offset, std::span<const T> values) {
    if (offset > length_ || values.size() > length_ - offset) {
      throw RangeError("Copy of " + std::to_string(values.size()) + " elements at " +
                       std::to_string(offset) + " exceeds the array length " +
                       std::to_string(length_));
    }
    if (!values.empty()) std::memcpy(data_.get() + offset, values.data(), values.size() * sizeof(T));
  }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t length_ = 0;
  bool released_ = false;
};

using Float32Array = NativeArray<float>;
using Float64Array = NativeArray<double>;
using Int8Array = NativeArray<std::int8_t>;
using Int16Array = NativeArray<std::int16_t>;
using Int32Array = NativeArray<std::int32_t>;
using Uint32Array = NativeArray<std::uint32_t>;
using Uint16Array = NativeArray<std::uint16_t>;
using Uint8Array = NativeArray<std::uint8_t>;

// Unsigned 16-bit words that hold IEEE half-precision bit patterns (see half_float.h).
class Float16LikeArray : public Uint16Array {
 public:
  using Uint16Array::Uint16Array;
};

}  // namespace ostrel_binary
