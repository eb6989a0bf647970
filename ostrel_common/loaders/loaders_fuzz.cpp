// Outside data the per-frame loaders read: label files (decoded after the payload reader has
// accepted them), cuboid files and intensity statistics.
#include <cstdint>
#include <exception>

#include "olf/ostrel_binary.h"
#include "ostrel_common/loaders/cuboids_loader_cubit.h"
#include "ostrel_common/loaders/intensities_loader_cubit.h"
#include "ostrel_common/loaders/labels_loader_cubit.h"
#include "ostrel_telemetry/telemetry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      try {
        const auto file = olf::OstrelBinary::fromBytes(rest, olf::OstrelBinaryExtension::oll, olf::OstrelBinaryType::uint8Array);
        std::optional<ostrel_common::ListBasedSegmentationData> labels;
        std::optional<ostrel_common::InstanceMap> map;
        ostrel_common::decodeLabelFile(file, labels, map);
        if (labels && labels->categories.size() != labels->instanceIds.size()) __builtin_trap();
      } catch (const std::exception&) {
      }
      break;
    case 1:
      ostrel_common::readCuboidFile(QByteArray(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size())));
      break;
    default: {
      const auto json = olf::Metadata::parse(rest.begin(), rest.end(), nullptr, false);
      if (!json.is_discarded()) ostrel_common::IntensityMetadata::tryFromJson(json);
    }
  }
  return 0;
}
