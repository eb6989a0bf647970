#include "varnook/common/utils/texture_pool.h"

#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "platform/async/clock.h"
#include "platform/async/detached.h"

namespace varnook::common {

TexturePool::TexturePool(KtxLoader loader, const platform::Clock& clock, platform::TimerService& timers, Config config)
    : loader_(std::move(loader)), clock_(clock), timers_(timers), config_(config) {}

std::chrono::milliseconds TexturePool::now() const { return clock_.monotonic(); }

int TexturePool::referenceCount(const TextureKey& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? 0 : it->second->references;
}

QCoro::Task<std::shared_ptr<ostrel_common::GpuTexture>> TexturePool::retain(TextureKey key) {
  auto pooled = retainPooled(std::move(key));
  std::shared_ptr<ostrel_common::GpuTexture> texture = co_await std::move(pooled);
  co_return texture;
}

QCoro::Task<std::shared_ptr<PooledTexture>> TexturePool::retainPooled(TextureKey key) {
  auto& slot = entries_[key];
  if (!slot) {
    slot = std::make_shared<Entry>();
    slot->key = key;
    slot->lastUsed = now();
  }
  std::shared_ptr<Entry> entry = slot;
  ++entry->references;
  entry->lastUsed = now();
  if (entry->texture && !entry->disposed) {
    std::shared_ptr<PooledTexture> texture = entry->texture;
    co_return texture;
  }
  platform::SharedFuture<std::shared_ptr<PooledTexture>> future;
  if (entry->loading) {
    future = *entry->loading;  // one download for every caller during the load
  } else {
    future = platform::SharedFuture<std::shared_ptr<PooledTexture>>::pending();
    entry->loading = future;
    platform::runDetached(loadInto(entry, key, future));
  }
  auto waiting = future.get();
  std::shared_ptr<PooledTexture> texture = co_await std::move(waiting);
  co_return texture;
}

QCoro::Task<> TexturePool::loadInto(std::shared_ptr<Entry> entry, TextureKey key,
                                    platform::SharedFuture<std::shared_ptr<PooledTexture>> future) {
  try {
    auto loading = load(std::move(key));
    std::shared_ptr<PooledTexture> texture = co_await std::move(loading);
    entry->texture = texture;
    entry->lastUsed = now();
    entry->loading.reset();
    future.complete(std::move(texture));
  } catch (...) {
    entry->references = std::clamp(entry->references - 1, 0, 1 << 20);
    entry->loading.reset();
    future.fail(std::current_exception());
  }
}

QCoro::Task<std::shared_ptr<PooledTexture>> TexturePool::load(TextureKey key) {
  const std::string address = useGpuTextures && key.gpuUrl ? *key.gpuUrl : key.url;
  const std::string lower = QString::fromStdString(address).toLower().toStdString();
  std::shared_ptr<PooledTexture> texture;
  if (lower.find(".ktx?") != std::string::npos || lower.find(".ktx.gz?") != std::string::npos) {
    auto loading = loader_(address);
    texture = co_await std::move(loading);
  } else if (lower.find(".ktx2?") != std::string::npos || lower.find(".ktx2.gz?") != std::string::npos) {
    throw UnimplementedTextureLoader("KTX2 loading not implemented yet");
  } else {
    throw UnimplementedTextureLoader("");
  }
  if (!texture) throw KtxNetworkException("The loader returned no texture");
  texture->userData["imageUrl"] = key.url;
  if (key.gpuUrl) texture->userData["gpuImageUrl"] = *key.gpuUrl;
  if (uploader) uploader(*texture);
  co_return texture;
}

void TexturePool::release(const TextureKey& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  Entry& entry = *it->second;
  if (entry.references > 0) --entry.references;
  entry.lastUsed = now();
  if (entry.references == 0) scheduleDebouncedTrim();
}

void TexturePool::scheduleDebouncedTrim() {
  trimTimer_.cancel();
  std::chrono::milliseconds wait{0};
  if (nextTrimAllowedAt_ && *nextTrimAllowedAt_ > now()) wait = *nextTrimAllowedAt_ - now();
  trimTimer_ = timers_.singleShot(wait + config_.trimDebounce, [this] {
    trimTimer_.cancel();
    trimIdle();
    nextTrimAllowedAt_ = now() + config_.minTrimSpacing;
  });
}

void TexturePool::trimIdle() {
  const auto at = now();
  bool later = false;
  std::vector<std::shared_ptr<Entry>> collected;
  for (const auto& [key, entry] : entries_) {
    if (entry->references > 0 || entry->disposed) continue;
    if (at - entry->lastUsed > config_.idleTime) {
      collected.push_back(entry);
    } else {
      later = true;
    }
  }
  for (const auto& entry : collected) {
    if (entry->disposed) continue;
    entry->disposed = true;
    if (entry->texture) {
      try {
        entry->texture->dispose();
      } catch (...) {
        // A texture that fails to dispose is dropped all the same.
      }
      entry->texture.reset();
    }
    entries_.erase(entry->key);
  }
  if (later) scheduleDebouncedTrim();
}

}  // namespace varnook::common
