#include "ostrel_common/loaders/image_projection_loader_cubit.h"

#include "ostrel_common/loaders/loader_support.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace ostrel_common {

namespace {

struct ImageTask {
  LidarFrameKey frame;
  std::size_t position = 0;
  TextureKey key;
};

}  // namespace

ImageProjectionLoaderCubit::ImageProjectionLoaderCubit(std::shared_ptr<TexturePool> texturePool)
    : Cubit(ImageProjectionLoaderState{}), texturePool_(std::move(texturePool)) {}

ImageProjectionLoaderCubit::ImageProjectionLoaderCubit(std::optional<FrameImageUrls> gpuUrls, FrameImageUrls imageUrls,
                                                       std::shared_ptr<TexturePool> texturePool)
    : ImageProjectionLoaderCubit(std::move(texturePool)) {
  platform::runDetached(load(std::move(gpuUrls), std::move(imageUrls)));
}

std::unique_ptr<ImageProjectionLoaderCubit> ImageProjectionLoaderCubit::noOp(std::shared_ptr<TexturePool> texturePool) {
  return std::unique_ptr<ImageProjectionLoaderCubit>(new ImageProjectionLoaderCubit(std::move(texturePool)));
}

ImageProjectionLoaderCubit::~ImageProjectionLoaderCubit() { ImageProjectionLoaderCubit::close(); }

QCoro::Task<> ImageProjectionLoaderCubit::load(std::optional<FrameImageUrls> gpuUrls, FrameImageUrls imageUrls) {
  const auto alive = aliveToken();
  emit(ImageProjectionLoaderState{AsyncResource<TexturesByFrame>::loading()});

  // Per frame one slot per image; a slot stays empty when its texture failed.
  auto placed = std::make_shared<std::unordered_map<LidarFrameKey, std::vector<std::shared_ptr<GpuTexture>>>>();
  std::vector<ImageTask> tasks;
  for (const auto& [frame, urls] : imageUrls) {
    (*placed)[frame].resize(urls.size());
    const std::vector<std::string>* gpu = nullptr;
    if (gpuUrls) {
      for (const auto& [k, list] : *gpuUrls) {
        if (k == frame) gpu = &list;
      }
    }
    for (std::size_t i = 0; i < urls.size(); ++i) {
      TextureKey key{urls[i], std::nullopt};
      if (gpu && i < gpu->size() && !(*gpu)[i].empty()) key.gpuUrl = (*gpu)[i];
      tasks.push_back(ImageTask{frame, i, std::move(key)});
    }
  }
  auto run = runWithLimit(tasks.size(), kMaxConcurrentRetains,
                          [this, alive, tasks, placed](std::size_t index) -> QCoro::Task<> {
                            if (!alive || isClosed()) co_return;
                            const ImageTask& task = tasks[index];
                            retainedKeys_.push_back(task.key);
                            auto pool = texturePool_;
                            try {
                              auto retain = pool->retain(task.key);
                              std::shared_ptr<GpuTexture> texture = co_await std::move(retain);
                              (*placed)[task.frame][task.position] = std::move(texture);
                            } catch (const KtxNetworkException& e) {
                              ostrel_telemetry::debugPrintException(e);
                            } catch (...) {
                              ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
                            }
                          });
  co_await std::move(run);
  if (!alive || isClosed()) co_return;
  TexturesByFrame textures;
  for (auto& [frame, list] : *placed) {
    auto& out = textures[frame];
    for (auto& texture : list) {
      if (!texture) break;
      out.push_back(std::move(texture));
    }
  }
  emit(ImageProjectionLoaderState{AsyncResource<TexturesByFrame>::loaded(std::move(textures))});
}

void ImageProjectionLoaderCubit::close() {
  if (texturePool_) {
    for (const auto& key : retainedKeys_) texturePool_->release(key);
  }
  retainedKeys_.clear();
  Cubit::close();
}

}  // namespace ostrel_common
