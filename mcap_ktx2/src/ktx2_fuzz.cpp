// The KTX2 container reader with arbitrary bytes: only Ktx2FormatException may come out.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "mcap_ktx2/src/ktx2.h"

namespace {

QCoro::Task<void> decode(std::vector<std::uint8_t> bytes, bool& done) {
  try {
    (void)co_await mcap_ktx2::decodeKtx2Async(std::move(bytes));
  } catch (const mcap_ktx2::Ktx2FormatException&) {
  }
  done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // Give fuzzed inputs a valid identifier most of the time so the header checks are reached.
  static const std::uint8_t kId[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
  if (size > 0 && data[0] != 0xAB && bytes.size() >= 12) std::copy(kId, kId + 12, bytes.begin());
  try {
    const auto header = mcap_ktx2::Ktx2Header::parse(bytes);
    (void)mcap_ktx2::parseKtx2KeyValues(bytes, header);
    (void)mcap_ktx2::parseKtx2LevelIndex(bytes, header);
  } catch (const mcap_ktx2::Ktx2FormatException&) {
  }
  bool done = false;
  decode(std::move(bytes), done);  // never suspends: the default inflater completes at once
  if (!done) __builtin_trap();
  return 0;
}
