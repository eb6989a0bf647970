#pragma once
// Decompression of recording chunks by the compression name the chunk carries: "lz4" (the LZ4
// frame format, or a raw LZ4 block when the frame magic is missing), "zstd", or "" for none.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel_binary {

// Leaves new elements uninitialised when a vector grows without a value: decompressors write
// every byte they hand out, so zero-filling megabytes first is wasted work.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using Bytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The decompressed bytes; none for a compression name other than "lz4", "zstd" and "", and when
// the zstd library rejects the input. "" returns a copy of the input. Failures (RangeError,
// StateError) are printed as "[Compression] <name> decompression failed: <text>" and rethrown.
std::optional<Bytes> decompress(std::string_view compression, std::span<const std::uint8_t> bytes,
                                std::uint64_t uncompressedSize);

namespace lz4 {

// At least four bytes and the frame magic 0x184D2204 (little-endian) at the start.
bool isLz4Frame(std::span<const std::uint8_t> bytes);

// A frame when isLz4Frame, else a raw block.
Bytes decompressLz4(std::span<const std::uint8_t> bytes, std::uint64_t size);

// Exactly `size` bytes; what the frame does not fill stays zero. Neither the header checksum,
// block checksums nor the content checksum are tested.
Bytes decompressLz4Frame(std::span<const std::uint8_t> bytes, std::uint64_t size);

// The same frame decoded into `out`, which holds exactly the declared size, for callers that work
// on the output while it is still in cache: onOutput(end) is called each time out[0, end) has
// its final content, block after block, last with end == out.size(). Same checks, failures and
// printed line as decompress("lz4", ...).
void decompressLz4FrameInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out,
                            const std::function<void(std::size_t end)>& onOutput);

// The most bytes an LZ4 frame or block of `inputSize` bytes can produce.
std::uint64_t outputBound(std::size_t inputSize);

// At most `size` bytes: the block's output up to where it ended.
Bytes decompressLz4Block(std::span<const std::uint8_t> bytes, std::uint64_t size);

// The reference block decoder: decodes `src` into `dst` (its size is the largest output), with
// `dict` as the bytes logically preceding dst (matches may reach back into it). Returns the
// number of bytes produced. Every access is bounds-tested: a malformed block throws RangeError or
// StateError("Too few elements"). Does not read dst's previous content.
std::size_t decodeBlockReference(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst,
                                 std::span<const std::uint8_t> dict = {});

// Same contract and results as decodeBlockReference, through liblz4 where liblz4 accepts the block
// and gives the same result; `dictSize` bytes directly before dst are the dictionary. May leave
// scratch bytes in dst beyond the returned length.
std::size_t decodeBlock(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst,
                        std::size_t dictSize);

}  // namespace lz4
}  // namespace ostrel_binary
