#pragma once
// Reflectance intensities of every point of every frame of a lidar sequence, one intensity file
// (".oli", a byte per point) per frame. All frames load as one batch and publish at once. The
// load can be suspended and resumed (frames already loaded are not fetched again), and the
// intensity statistics found in the files' metadata are kept.
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include "olf/ostrel_binary_http.h"
#include "ostrel_common/loaders/frame_batch.h"
#include "ostrel_common/loaders/loader_support.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

struct IntensityMetadata {
  double minIntensity = 0;
  double maxIntensity = 0;
  // Nine non-decreasing values, one per 10 % step from 10 % to 90 %.
  std::vector<double> intensitiesEvery10Percent;
  bool operator==(const IntensityMetadata&) const = default;

  // Reads the three keys as numbers; throws on a missing key or a value that is no number.
  static IntensityMetadata fromJson(const olf::Metadata& json);
  // The statistics when they pass the check (0 … 255 and nine whole, non-decreasing values
  // within it); none otherwise.
  static std::optional<IntensityMetadata> tryFromJson(const olf::Metadata& json);
};

using IntensityBytes = SharedValue<std::vector<std::uint8_t>>;
using IntensitiesByFrame = std::unordered_map<LidarFrameKey, IntensityBytes>;

struct IntensitiesLoaderState {
  AsyncResource<IntensitiesByFrame> intensities;
  // Compared by identity: a state made from a new load's statistics is a new state.
  std::shared_ptr<const IntensityMetadata> intensityMetadata;
  bool operator==(const IntensitiesLoaderState&) const = default;
};

class IntensitiesLoaderCubit : public platform::Cubit<IntensitiesLoaderState> {
 public:
  using ShouldLoad = std::function<bool()>;
  // A replacement source of decoded files (the hub session's own loader); none to use the
  // batch reader.
  using LoadStream = std::function<std::optional<platform::Stream<olf::OstrelBinaryBatchResult>>(
      const std::vector<QUrl>&, olf::OstrelBinaryType)>;

  IntensitiesLoaderCubit(std::shared_ptr<olf::OstrelBinaryByteCache> byteCache, std::optional<std::string> cacheScope,
                         ShouldLoad shouldLoad, LoadStream loadStream, FrameUrls frames,
                         std::map<std::string, std::optional<std::string>> versionsByPath);
  ~IntensitiesLoaderCubit() override;

  void suspendLoading();
  void resumeLoading();
  void close() override;

 private:
  bool allowed() const { return !shouldLoad_ || shouldLoad_(); }
  void reload();
  QCoro::Task<> load();

  std::shared_ptr<olf::OstrelBinaryByteCache> byteCache_;
  std::optional<std::string> cacheScope_;
  ShouldLoad shouldLoad_;
  LoadStream loadStream_;
  FrameUrls frames_;
  std::map<std::string, std::optional<std::string>> versionsByPath_;

  std::shared_ptr<FrameBatch> batch_;
  IntensitiesByFrame loaded_;
  std::shared_ptr<const IntensityMetadata> metadata_;
  std::int64_t loadGeneration_ = 0;
  bool suspended_ = false;
  bool loadComplete_ = false;
};

}  // namespace ostrel_common
