#include "olf/ostrel_binary.h"
#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

QCoro::Task<LidarData> LidarDataSerializer::fromOlp(olf::OstrelBinary binary,
                                                    std::optional<LidarCalibrationValues> calibration,
                                                    std::int64_t frameIndex) {
  const olf::Metadata metadata = co_await binary.metadata();
  LidarFrameMetadata frame = readMetadata(metadata, calibration, frameIndex);
  olf::ByteArray array = co_await binary.byteArray();
  if (!std::dynamic_pointer_cast<ostrel_binary::Float16LikeArray>(array)) {
    throw ArgumentError("The point array must hold half-precision positions");
  }
  co_return LidarData::applySensorCalibrationToImages(calibration, std::move(frame.cameraImages), frame.timestamp,
                                                      std::move(array), std::move(frame.sensor));
}

}  // namespace ostrel_common
