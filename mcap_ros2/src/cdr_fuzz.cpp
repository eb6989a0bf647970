// Drives the definition parser and the CDR reader with arbitrary bytes: only range errors may
// come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "mcap_ros2/src/cdr_reader.h"
#include "mcap_ros2/src/message_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto def = mcap_ros2::Ros2MessageDefinition::parse("fuzz/msg/Input", text);
  (void)def.toString();

  mcap_ros2::CdrReader reader({data, size});
  // The first payload word steers a walk of reads and relative seeks over the rest.
  try {
    for (int i = 0; i < 64; ++i) {
      const std::int32_t step = reader.readInt32();
      if (step % 3 == 0) reader.seek(step / 3);
      else reader.setPosition(reader.position() + 1);
    }
  } catch (const std::out_of_range&) {
  }
  return 0;
}
