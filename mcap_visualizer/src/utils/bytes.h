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
  Bytes(const Bytes& other) noexcept : owner_(other.owner_), data_(other.data_), size_(other.size_) {
    if (owner_) owner_->references.fetch_add(1, std::memory_order_relaxed);
  }
  Bytes(Bytes&& other) noexcept : owner_(other.owner_), data_(other.data_), size_(other.size_) {
    other.owner_ = nullptr;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  Bytes& operator=(const Bytes& other) noexcept {
    if (this != &other) *this = Bytes(other);
    return *this;
  }
  Bytes& operator=(Bytes&& other) noexcept {
    if (this != &other) {
      release(owner_, 1);
      owner_ = std::exchange(other.owner_, nullptr);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~Bytes() { release(owner_, 1); }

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
    result.owner_ = owner;
    return result;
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
  // Identifies the whole buffer this window belongs to (used to recognise views); null for a
  // borrowed or empty window.
  const void* owner() const { return owner_; }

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

  // Hands out many windows of one buffer for the price of one reference count update: the
  // references for up to `count` windows are taken at once, each window() spends one, and the
  // ones not spent are given back when the batch ends. For hot loops that split a buffer.
  class WindowBatch {
   public:
    WindowBatch(const Bytes& whole, std::size_t count) : whole_(whole), left_(whole.owner_ ? count : 0) {
      if (left_ > 0) whole_.owner_->references.fetch_add(left_, std::memory_order_relaxed);
    }
    WindowBatch(const WindowBatch&) = delete;
    // Takes the references for `count` more windows.
    void reserve(std::size_t count) {
      if (!whole_.owner_ || count == 0) return;
      whole_.owner_->references.fetch_add(count, std::memory_order_relaxed);
      left_ += count;
    }
    WindowBatch& operator=(const WindowBatch&) = delete;
    ~WindowBatch() { release(whole_.owner_, left_); }

    // Window [start, end) that the caller has already bounds-checked against the whole buffer.
    Bytes window(std::size_t start, std::size_t end) noexcept {
      Bytes result;
      result.data_ = whole_.data_ + start;
      result.size_ = end - start;
      if (left_ > 0) {
        --left_;
        result.owner_ = whole_.owner_;
      } else if (whole_.owner_) {
        result.owner_ = whole_.owner_;
        result.owner_->references.fetch_add(1, std::memory_order_relaxed);
      }
      return result;
    }

   private:
    const Bytes& whole_;
    std::size_t left_;
  };

  // The other direction: empties windows and gives the references they held on one buffer (the
  // first dropped window's) back with one count update when the batch ends; windows of other
  // buffers are released as usual. For containers that drop many windows of one buffer at once.
  class ReleaseBatch {
   public:
    ReleaseBatch() = default;
    ReleaseBatch(const ReleaseBatch&) = delete;
    ReleaseBatch& operator=(const ReleaseBatch&) = delete;
    ~ReleaseBatch() { release(shared_, count_); }

    void drop(Bytes& bytes) noexcept {
      if (!shared_) shared_ = bytes.owner_;
      if (bytes.owner_ && bytes.owner_ == shared_) {
        bytes.owner_ = nullptr;
        ++count_;
      }
      bytes = Bytes();
    }

   private:
    Owner* shared_ = nullptr;
    std::size_t count_ = 0;
  };

  bool contentEquals(const Bytes& other) const {
    return size_ == other.size_ && std::equal(begin(), end(), other.begin());
  }

 private:
  template <class Vector>
  static Bytes adopt(Vector bytes) {
    auto* owner = new OwnerOf<Vector>(std::move(bytes));
    Bytes result;
    result.data_ = owner->held.data();
    result.size_ = owner->held.size();
    result.owner_ = owner;
    return result;
  }

  static void release(Owner* owner, std::size_t count) noexcept {
    if (owner && count > 0 && owner->references.fetch_sub(count, std::memory_order_acq_rel) == count) {
      delete owner;
    }
  }

  Owner* owner_ = nullptr;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace mcap_visualizer
