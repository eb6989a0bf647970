// Protobuf decoding from descriptor sets with arbitrary bytes. An even first byte decodes the
// rest as a message of a fixed rich type; an odd one reads the rest as a descriptor set, builds
// its first message type and decodes the same bytes with it. Only the documented error kinds
// may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/sample_descriptors.h"
#include "mcap_visualizer/src/protobuf/protobuf_reader.h"
#include "mcap_visualizer/src/utils/format_errors.h"

using namespace mcap_visualizer;

namespace {

void decodeAndShow(const DynamicMessageType& type, const Bytes& bytes) {
  try {
    const DynamicMessage m = type.decode(bytes);
    (void)m.toString();
  } catch (const FormatException&) {
  } catch (const RangeError&) {
  } catch (const ArgumentError&) {
  } catch (const UnsupportedError&) {
  }
}

// The "Available: ..." list names the registered messages; take the first.
std::string firstAvailable(const Bytes& set) {
  try {
    DynamicMessageType::fromFileDescriptorSet(set, std::string("\x01", 1));
  } catch (const ArgumentError& e) {
    const std::string text = e.what();
    const std::string marker = "Available: ";
    auto at = text.find(marker);
    if (at == std::string::npos) return {};
    auto rest = text.substr(at + marker.size());
    return rest.substr(0, rest.find(", "));
  } catch (const FormatException&) {
  } catch (const RangeError&) {
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Bytes input = Bytes::copyOf(std::span<const std::uint8_t>(data + 1, size - 1));
  if (data[0] % 2 == 0) {
    static const auto outer =
        DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(testing::kSampleDescriptorSet), "p.Outer");
    decodeAndShow(*outer, input);
    return 0;
  }
  const std::string name = firstAvailable(input);
  try {
    auto type = DynamicMessageType::fromFileDescriptorSet(input, name);
    decodeAndShow(*type, input);
  } catch (const FormatException&) {
  } catch (const RangeError&) {
  } catch (const ArgumentError&) {
  }
  return 0;
}
