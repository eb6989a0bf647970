#pragma once
// A read-only window over bytes that keeps its buffer alive. Slicing never copies: record
// bodies, message payloads and schema data are windows over the buffer that was read or
// decompressed, and hold that buffer for as long as they live.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {

class Bytes {
  // The buffer that windows share, with the number of windows that hold it.
  struct Owner {
    std::atomic<std::size_t> references{1};
    virtual ~Owner() = default;
  };
  template <class Held>
  struct OwnerOf final : Owner {
    explicit OwnerOf(Held h) : held(std::move(h)) {}
    Held held;
  };

 public:
  Bytes() = default;
  // A copy holds the buffer itself, also the copy of an uncounted window.
  Bytes(const Bytes& other) noexcept : owner_(other.owner_ & ~kUncounted), data_(other.data_), size_(other.size_) {
    if (Owner* owner = counted()) owner->references.fetch_add(1, std::memory_order_relaxed);
  }
  // Moving an uncounted window copies it, so that no window leaves its container uncounted.
  Bytes(Bytes&& other) noexcept : owner_(other.owner_), data_(other.data_), size_(other.size_) {
    if (owner_ & kUncounted) {
      owner_ &= ~kUncounted;
      counted()->references.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    other.owner_ = 0;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  Bytes& operator=(const Bytes& other) noexcept {
    if (this != &other) *this = Bytes(other);
    return *this;
  }
  Bytes& operator=(Bytes&& other) noexcept {
    if (this != &other) {
      Bytes taken(std::move(other));
      release(counted(), 1);
      owner_ = std::exchange(taken.owner_, 0);
      data_ = taken.data_;
      size_ = taken.size_;
    }
    return *this;
  }
  ~Bytes() { release(counted(), 1); }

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
  // A fresh buffer of `size` bytes whose content is left unset, and the writable span over it.
  // The caller writes each byte before anything reads it (windows may be handed out earlier).
  static Bytes uninitialised(std::size_t size, std::span<std::uint8_t>& writable) {
    auto* owner = new OwnerOf<std::unique_ptr<std::uint8_t[]>>(std::make_unique_for_overwrite<std::uint8_t[]>(size));
    writable = {owner->held.get(), size};
    Bytes result;
    result.data_ = owner->held.get();
    result.size_ = size;
    result.owner_ = reinterpret_cast<std::uintptr_t>(static_cast<Owner*>(owner));
    return result;
  }
  // A window over bytes the caller keeps alive for as long as the result and its slices live.
  static Bytes borrowed(std::span<const std::uint8_t> bytes) {
    Bytes result;
    result.data_ = bytes.data();
    result.size_ = bytes.size();
    return result;
  }

  // Makes this window [start, end) of `holder` without taking a reference on the buffer, for hot
  // loops that split a buffer into many windows kept in place in one container: making and
  // dropping them touches no reference count. The container keeps `holder` (or another window
  // of the buffer) for longer than these windows, and moves or swaps them only together with it;
  // a copy or move of one window holds the buffer as usual. The caller has bounds-checked
  // [start, end).
  void assignUncounted(const Bytes& holder, std::size_t start, std::size_t end) noexcept {
    release(counted(), 1);
    owner_ = (holder.owner_ & ~kUncounted) ? (holder.owner_ | kUncounted) : 0;
    data_ = holder.data_ + start;
    size_ = end - start;
  }

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }
  std::span<const std::uint8_t> span() const { return {data_, size_}; }
  std::vector<std::uint8_t> toVector() const { return {begin(), end()}; }
  // Identifies the whole buffer this window belongs to (used to recognise views); null for a
  // borrowed or empty window.
  const void* owner() const { return reinterpret_cast<const void*>(owner_ & ~kUncounted); }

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

  bool contentEquals(const Bytes& other) const {
    return size_ == other.size_ && std::equal(begin(), end(), other.begin());
  }

 private:
  static constexpr std::uintptr_t kUncounted = 1;  // low bit of owner_: holds no reference

  template <class Vector>
  static Bytes adopt(Vector bytes) {
    auto* owner = new OwnerOf<Vector>(std::move(bytes));
    Bytes result;
    result.data_ = owner->held.data();
    result.size_ = owner->held.size();
    result.owner_ = reinterpret_cast<std::uintptr_t>(static_cast<Owner*>(owner));
    return result;
  }

  // The owner when this window holds a reference on it.
  Owner* counted() const {
    return (owner_ & kUncounted) ? nullptr : reinterpret_cast<Owner*>(owner_);
  }

  static void release(Owner* owner, std::size_t count) noexcept {
    if (owner && count > 0 && owner->references.fetch_sub(count, std::memory_order_acq_rel) == count) {
      delete owner;
    }
  }

  std::uintptr_t owner_ = 0;  // Owner*, with kUncounted for an uncounted window
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace mcap_visualizer
