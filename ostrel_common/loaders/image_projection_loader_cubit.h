#pragma once
// GPU textures of the camera images of every lidar frame of a sequence, taken from the shared
// texture pool with at most six requests at once. Every reference taken is given back when the
// loader closes.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_common/loaders/texture_pool.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

// Frames and the addresses of their camera images, in the caller's order.
using FrameImageUrls = std::vector<std::pair<LidarFrameKey, std::vector<std::string>>>;
// Per frame the textures of its images in image order. The list ends before the first image
// whose texture failed, so the i-th texture always belongs to the frame's i-th image.
using TexturesByFrame = std::unordered_map<LidarFrameKey, std::vector<std::shared_ptr<GpuTexture>>>;

struct ImageProjectionLoaderState {
  AsyncResource<TexturesByFrame> textures;
  bool operator==(const ImageProjectionLoaderState&) const = default;
};

class ImageProjectionLoaderCubit : public platform::Cubit<ImageProjectionLoaderState> {
 public:
  static constexpr std::size_t kMaxConcurrentRetains = 6;

  // Starts loading at once. `gpuUrls` gives, per frame, the addresses of the GPU renditions
  // at the images' positions.
  ImageProjectionLoaderCubit(std::optional<FrameImageUrls> gpuUrls, FrameImageUrls imageUrls,
                             std::shared_ptr<TexturePool> texturePool);
  // A loader that never loads (no signed-in user).
  static std::unique_ptr<ImageProjectionLoaderCubit> noOp(std::shared_ptr<TexturePool> texturePool);
  ~ImageProjectionLoaderCubit() override;

  // Gives back every reference taken, then closes.
  void close() override;

  const std::shared_ptr<TexturePool>& texturePool() const { return texturePool_; }

 private:
  explicit ImageProjectionLoaderCubit(std::shared_ptr<TexturePool> texturePool);
  QCoro::Task<> load(std::optional<FrameImageUrls> gpuUrls, FrameImageUrls imageUrls);

  std::shared_ptr<TexturePool> texturePool_;
  std::vector<TextureKey> retainedKeys_;
};

}  // namespace ostrel_common
