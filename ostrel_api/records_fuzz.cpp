// Feeds arbitrary bytes to the record readers: any input must give a record or an
// ApiDecodeException, and the map a record writes must read back and write the same map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ostrel_api/date_time.h"
#include "ostrel_api/generated/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ostrel_api::Json;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)ostrel_api::DateTime::parse(text).toIso8601Utc();
  } catch (const ostrel_api::ApiDecodeException&) {
  }
  // The first byte picks the record, the rest is the JSON body.
  const auto& records = ostrel_api::recordDescriptors();
  const auto& record = records[data[0] % records.size()];
  if (record.readWrite == nullptr) return 0;
  const Json json = Json::parse(data + 1, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  try {
    // Local date-times come back as UTC after one write, so the written form, not the record,
    // is what must be stable.
    const Json once = record.readWrite(json);
    if (record.readWrite(once) != once) std::abort();
    (void)record.text(json);
  } catch (const ostrel_api::ApiDecodeException&) {
  }
  return 0;
}
