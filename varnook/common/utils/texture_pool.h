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

#include "platform/async/shared_future.h"
#include "platform/async/timer_service.h"

namespace platform {
class Clock;
}

namespace varnook::common {

struct TextureKey {
  std::string url;
  std::optional<std::string> gpuUrl;
  bool operator==(const TextureKey&) const = default;
  bool operator<(const TextureKey& o) const { return std::tie(url, gpuUrl) < std::tie(o.url, o.gpuUrl); }
  // A map with a text "url" (and optional text "gpuUrl"); anything else throws
  // ostrel_common::ArgumentError "Invalid texture key type: <type>".
  static TextureKey fromDynamic(const nlohmann::ordered_json& value);
};

// A texture owned by the pool. User data names the addresses it came from.
class PooledTexture {
 public:
  virtual ~PooledTexture() = default;
  virtual void dispose() = 0;
  std::map<std::string, std::string> userData;
};

// A download of a texture file failed.
class KtxNetworkException : public std::runtime_error {
 public:
  explicit KtxNetworkException(const std::string& message) : std::runtime_error("KtxNetworkException: " + message) {}
};

// The loader does not handle this kind of address.
class UnimplementedTextureLoader : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TexturePool {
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

  QCoro::Task<std::shared_ptr<PooledTexture>> retain(TextureKey key);
  void release(const TextureKey& key);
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
