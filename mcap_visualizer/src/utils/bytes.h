#pragma once
// A read-only window over bytes that keeps its buffer alive. Slicing never copies: record
// bodies, message payloads and schema data are windows over the buffer that was read or
// decompressed, and hold that buffer for as long as they live.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {

class Bytes {
 public:
  Bytes() = default;

  // Takes the vector over; the result owns it. Any allocator: decompressors hand over buffers
  // that were never zero-filled.
  static Bytes fromVector(std::vector<std::uint8_t> bytes) { return adopt(std::move(bytes)); }
  template <class Allocator>
  static Bytes fromVector(std::vector<std::uint8_t, Allocator> bytes) {
    return adopt(std::move(bytes));
  }
  static Bytes copyOf(std::span<const std::uint8_t> bytes) {
    return fromVector(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  static Bytes copyOf(const std::string& text) {
    return fromVector(std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // A window over bytes the caller keeps alive for as long as the result and its slices live.
  static Bytes borrowed(std::span<const std::uint8_t> bytes) {
    Bytes result;
    result.data_ = bytes.data();
    result.size_ = bytes.size();
    return result;
  }

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }
  std::span<const std::uint8_t> span() const { return {data_, size_}; }
  std::vector<std::uint8_t> toVector() const { return {begin(), end()}; }
  // The whole buffer this window belongs to is the same object (used to recognise views).
  const std::shared_ptr<const void>& owner() const { return owner_; }

  // Window [start, end) of this window; fails with a range error when it does not fit.
  Bytes slice(std::size_t start, std::size_t end) const {
    if (start > end || end > size_) {
      throw RangeError("Read beyond bounds: offset=" + std::to_string(start) +
                       ", size=" + std::to_string(end >= start ? end - start : 0) +
                       ", length=" + std::to_string(size_));
    }
    Bytes result = *this;
    result.data_ = data_ + start;
    result.size_ = end - start;
    return result;
  }

  // Window [start, end) that the caller has already bounds-checked; for hot loops.
  Bytes windowUnchecked(std::size_t start, std::size_t end) const noexcept {
    Bytes result;
    result.owner_ = owner_;
    result.data_ = data_ + start;
    result.size_ = end - start;
    return result;
  }

  bool contentEquals(const Bytes& other) const {
    return size_ == other.size_ && std::equal(begin(), end(), other.begin());
  }

 private:
  template <class Vector>
  static Bytes adopt(Vector bytes) {
    auto owner = std::make_shared<const Vector>(std::move(bytes));
    Bytes result;
    result.data_ = owner->data();
    result.size_ = owner->size();
    result.owner_ = std::move(owner);
    return result;
  }

  std::shared_ptr<const void> owner_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace mcap_visualizer
