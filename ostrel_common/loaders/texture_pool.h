#pragma once
// What the camera image loader needs of the shared GPU texture pool: a texture per key,
// downloaded once and counted by reference, and the release of one reference.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include <nlohmann/json_fwd.hpp>

#include <qcoro/qcorotask.h>

namespace ostrel_common {

// A texture of the pool; what it holds is the pool's business.
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
};

// The image address and, when known, the address of its GPU-side rendition.
struct TextureKey {
  std::string url;
  std::optional<std::string> gpuUrl;
  bool operator==(const TextureKey&) const = default;
  bool operator<(const TextureKey& o) const { return std::tie(url, gpuUrl) < std::tie(o.url, o.gpuUrl); }
  // A map with a text "url" (and optional text "gpuUrl"); anything else throws
  // ArgumentError "Invalid texture key type: <type>".
  static TextureKey fromDynamic(const nlohmann::ordered_json& value);
};

// The download of a texture failed on the network (not worth a crash report).
class KtxNetworkException : public std::runtime_error {
 public:
  explicit KtxNetworkException(const std::string& message) : std::runtime_error("KtxNetworkException: " + message) {}
};

class TexturePool {
 public:
  virtual ~TexturePool() = default;
  // Takes one reference; the texture once it is loaded. Throws when it cannot be loaded.
  virtual QCoro::Task<std::shared_ptr<GpuTexture>> retain(TextureKey key) = 0;
  // Gives back one reference taken by retain (also for a retain that failed: the count never
  // goes below zero).
  virtual void release(const TextureKey& key) = 0;
};

}  // namespace ostrel_common
