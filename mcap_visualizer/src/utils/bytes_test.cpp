#include "mcap_visualizer/src/utils/bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mcap_visualizer {
namespace {

// An allocator that tells when the buffer it handed out is given back.
template <class T>
struct WatchedAllocator {
  using value_type = T;
  std::shared_ptr<bool> freed = std::make_shared<bool>(false);
  WatchedAllocator() = default;
  template <class U>
  WatchedAllocator(const WatchedAllocator<U>& other) : freed(other.freed) {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    *freed = true;
    std::allocator<T>().deallocate(p, n);
  }
  bool operator==(const WatchedAllocator&) const = default;
};

struct Watched {
  Bytes bytes;
  std::shared_ptr<bool> freed;
};

Watched watched(std::size_t size) {
  WatchedAllocator<std::uint8_t> allocator;
  std::vector<std::uint8_t, WatchedAllocator<std::uint8_t>> v(size, allocator);
  for (std::size_t i = 0; i < size; ++i) v[i] = static_cast<std::uint8_t>(i);
  return {Bytes::fromVector(std::move(v)), allocator.freed};
}

TEST(BytesTest, WindowsKeepTheBufferUntilTheLastGoes) {
  Watched w = watched(16);
  Bytes slice = w.bytes.slice(4, 8);
  Bytes copy = slice;
  Bytes moved = std::move(copy);
  w.bytes = Bytes();
  EXPECT_FALSE(*w.freed);
  EXPECT_EQ(moved.toVector(), (std::vector<std::uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(moved.owner(), slice.owner());
  slice = Bytes();
  EXPECT_FALSE(*w.freed);
  moved = Bytes();
  EXPECT_TRUE(*w.freed);
}

TEST(BytesTest, BatchedWindowsCountLikeSingleOnes) {
  // Fewer windows than references taken (the rest go back), exactly as many, and more.
  for (std::size_t taken : {0u, 2u, 5u, 9u}) {
    SCOPED_TRACE(taken);
    Watched w = watched(16);
    std::vector<Bytes> windows;
    {
      Bytes::WindowBatch batch(w.bytes, taken / 2);
      batch.reserve(taken - taken / 2);
      for (std::size_t i = 0; i < 5; ++i) windows.push_back(batch.window(i, i + 2));
    }
    w.bytes = Bytes();
    EXPECT_EQ(windows[3].toVector(), (std::vector<std::uint8_t>{3, 4}));
    Bytes kept = windows[4];
    {
      // One release batch for windows of two buffers: the other buffer's window goes its own way.
      Watched other = watched(4);
      windows.push_back(other.bytes.slice(0, 1));
      other.bytes = Bytes();
      Bytes::ReleaseBatch release;
      for (Bytes& window : windows) release.drop(window);
      EXPECT_TRUE(*other.freed);
      EXPECT_TRUE(windows.back().empty());
    }
    EXPECT_FALSE(*w.freed);
    EXPECT_EQ(kept.toVector(), (std::vector<std::uint8_t>{4, 5}));
    kept = Bytes();
    EXPECT_TRUE(*w.freed);
  }
}

TEST(BytesTest, BorrowedWindowsOwnNothing) {
  std::vector<std::uint8_t> data{1, 2, 3};
  Bytes borrowed = Bytes::borrowed(data);
  Bytes::WindowBatch batch(borrowed, 3);
  Bytes window = batch.window(1, 3);
  EXPECT_EQ(window.owner(), nullptr);
  EXPECT_EQ(window.toVector(), (std::vector<std::uint8_t>{2, 3}));
  Bytes::ReleaseBatch release;
  release.drop(window);
  EXPECT_TRUE(window.empty());
}

}  // namespace
}  // namespace mcap_visualizer
