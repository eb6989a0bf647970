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

TEST(BytesTest, UncountedWindowsHoldTheBufferOnceTheyLeaveTheirContainer) {
  Watched w = watched(16);
  std::vector<Bytes> kept;  // stays uncounted: made in place, never moved
  kept.reserve(4);
  std::vector<Bytes> grown;  // moved into new storage as it grows: counted from then on
  for (std::size_t i = 0; i < 10; ++i) {
    if (i < 4) kept.emplace_back().assignUncounted(w.bytes, i, i + 1);
    grown.emplace_back().assignUncounted(w.bytes, i, i + 3);
  }
  Bytes copied = kept[2];
  Bytes moved = std::move(kept[3]);
  Bytes assigned;
  assigned = kept[1];
  EXPECT_EQ(moved.owner(), w.bytes.owner());
  kept.clear();
  w.bytes = Bytes();  // the containers' own reference goes last
  EXPECT_FALSE(*w.freed);
  EXPECT_EQ(grown[9].toVector(), (std::vector<std::uint8_t>{9, 10, 11}));
  grown.clear();
  EXPECT_FALSE(*w.freed);
  EXPECT_EQ(copied.toVector(), (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(moved.toVector(), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(assigned.toVector(), (std::vector<std::uint8_t>{1}));
  copied = Bytes();
  moved = Bytes();
  EXPECT_FALSE(*w.freed);
  assigned = Bytes();
  EXPECT_TRUE(*w.freed);
}

TEST(BytesTest, UncountedWindowsOfBorrowedBytesOwnNothing) {
  std::vector<std::uint8_t> data{1, 2, 3};
  Bytes window;
  window.assignUncounted(Bytes::borrowed(data), 1, 3);
  EXPECT_EQ(window.owner(), nullptr);
  Bytes copy = window;
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(copy.toVector(), (std::vector<std::uint8_t>{2, 3}));
}

}  // namespace
}  // namespace mcap_visualizer
