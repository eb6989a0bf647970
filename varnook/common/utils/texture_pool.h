#pragma once
// Shared GPU textures for camera images and image sequences: one texture per key, loaded once
// however many views ask during the load, counted by reference, and disposed once nobody has
// used it for 20 seconds (trims are debounced by 300 ms and at least 500 ms apart).
#include <QCoroTask>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "ostrel_common/loaders/texture_pool.h"
#include "platform/async/shared_future.h"
#include "platform/async/timer_service.h"

namespace platform {
class Clock;
}

namespace varnook::common {

using ostrel_common::TextureKey;
using ostrel_common::KtxNetworkException;

// A texture owned by the pool. User data names the addresses it came from.
class PooledTexture : public ostrel_common::GpuTexture {
 public:
  virtual void dispose() = 0;
  std::map<std::string, std::string> userData;
};

// The loader does not handle this kind of address.
class UnimplementedTextureLoader : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TexturePool : public ostrel_common::TexturePool {
 public:
  struct Config {
    std::chrono::milliseconds idleTime{20'000};
    std::chrono::milliseconds trimDebounce{300};
    std::chrono::milliseconds minTrimSpacing{500};
  };
  // Loads the bytes of a KTX address and makes the texture.
  using KtxLoader = std::function<QCoro::Task<std::shared_ptr<PooledTexture>>(std::string address)>;
  // Uploads a new texture to the GPU at once.
  using Uploader = std::function<void(PooledTexture&)>;

  TexturePool(KtxLoader loader, const platform::Clock& clock, platform::TimerService& timers, Config config);

  bool useGpuTextures = false;
  Uploader uploader;

  QCoro::Task<std::shared_ptr<PooledTexture>> retainPooled(TextureKey key);
  // The camera image loaders' view of the pool.
  QCoro::Task<std::shared_ptr<ostrel_common::GpuTexture>> retain(TextureKey key) override;
  void release(const TextureKey& key) override;
  void trimIdle();

  std::size_t size() const { return entries_.size(); }
  int referenceCount(const TextureKey& key) const;

 private:
  struct Entry {
    TextureKey key;
    int references = 0;
    std::chrono::milliseconds lastUsed{};
    bool disposed = false;
    std::optional<platform::SharedFuture<std::shared_ptr<PooledTexture>>> loading;
    std::shared_ptr<PooledTexture> texture;
  };
  QCoro::Task<std::shared_ptr<PooledTexture>> load(TextureKey key);
  QCoro::Task<> loadInto(std::shared_ptr<Entry> entry, TextureKey key,
                         platform::SharedFuture<std::shared_ptr<PooledTexture>> future);
  void scheduleDebouncedTrim();
  std::chrono::milliseconds now() const;

  KtxLoader loader_;
  const platform::Clock& clock_;
  platform::TimerService& timers_;
  Config config_;
  std::map<TextureKey, std::shared_ptr<Entry>> entries_;
  platform::TimerHandle trimTimer_;
  std::optional<std::chrono::milliseconds> nextTrimAllowedAt_;
};

}  // namespace varnook::common
