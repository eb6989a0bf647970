#pragma once
// The 3D cuboids a lidar sequence already carries: per-frame cuboid files in object storage
// (one JSON array per frame, downloaded here with a bounded pool) and the cuboids of the
// sequence's own annotation export, handed over by the viewer.
#include <QUrl>
#include <memory>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_common/loaders/frame_batch.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/http/http_client.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

using CuboidsByFrame = std::unordered_map<LidarFrameKey, std::vector<PointCloudCuboid>>;

struct CuboidsLoaderState {
  AsyncResource<CuboidsByFrame> cuboidsByFrameKey;
  CuboidsByFrame ostrelCuboids;
  bool sensorDataComplete = false;
  bool operator==(const CuboidsLoaderState&) const = default;

  // Per frame the export cuboids, then the file cuboids of objects not yet in the frame's list.
  CuboidsByFrame ostrelAndS3FileCuboids() const;
};

class CuboidsLoaderCubit : public platform::Cubit<CuboidsLoaderState> {
 public:
  // With `downloadCuboidsFromS3` the files start downloading at once.
  CuboidsLoaderCubit(bool downloadCuboidsFromS3, FrameUrls urls,
                     std::shared_ptr<platform::http::HttpClient> httpClient = nullptr);

  void onOstrelCuboidsLoaded(CuboidsByFrame cuboids, bool sensorDataComplete);

  static constexpr int kPoolSize = 100;
  static constexpr int kPoolSizeHttp2 = 1000;

 private:
  QCoro::Task<> download();

  FrameUrls urls_;
  std::shared_ptr<platform::http::HttpClient> http_;
};

// The cuboids of one downloaded file, or none when the file is to be skipped: an object
// store's missing-key answer, a document that is no array (both silently), invalid JSON or a
// malformed cuboid (both reported).
std::optional<std::vector<PointCloudCuboid>> readCuboidFile(const QByteArray& body);

}  // namespace ostrel_common
