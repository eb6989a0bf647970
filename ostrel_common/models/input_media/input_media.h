#pragma once
// Media handed to editors and item viewers as small values rather than loaded bytes, and the
// lifetime that lets a media session withdraw a protected image while it is on screen. Values
// that carry protected media print fixed words, never their URLs or keys.
#include <QCoroTask>
#include <QImage>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ostrel_common {

class InputMedia {
 public:
  virtual ~InputMedia() = default;
  virtual bool equals(const InputMedia& other) const = 0;

  static std::shared_ptr<const class NetworkImageInputMedia> networkImage(std::string url);
};

class NetworkImageInputMedia : public InputMedia {
 public:
  explicit NetworkImageInputMedia(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  bool equals(const InputMedia& other) const override;

 private:
  std::string url_;
};

// Frame size in pixels; zero when not given.
struct MediaSize {
  double width = 0;
  double height = 0;
  bool operator==(const MediaSize&) const = default;
};

class NetworkVideoInputMedia : public InputMedia {
 public:
  explicit NetworkVideoInputMedia(QUrl uri, MediaSize size = {}) : uri_(std::move(uri)), size_(size) {}
  const QUrl& uri() const { return uri_; }
  const MediaSize& size() const { return size_; }
  bool equals(const InputMedia& other) const override;

 private:
  QUrl uri_;
  MediaSize size_;
};

class NetworkTrajectoryJsonInputMedia : public InputMedia {
 public:
  explicit NetworkTrajectoryJsonInputMedia(QUrl uri) : uri_(std::move(uri)) {}
  const QUrl& uri() const { return uri_; }
  bool equals(const InputMedia& other) const override;

 private:
  QUrl uri_;
};

// Loads one image; implemented by the media sessions that know how to fetch protected media.
class ImageProvider {
 public:
  virtual ~ImageProvider() = default;
  virtual QCoro::Task<QImage> load() = 0;
};

// Alive (true) until revoked; never alive again. Listeners hear the revocation exactly once.
class InputMediaLifetime : public std::enable_shared_from_this<InputMediaLifetime> {
  struct Private {};

 public:
  using Listener = std::function<void()>;
  using ListenerId = std::uint64_t;

  static std::shared_ptr<InputMediaLifetime> create();
  explicit InputMediaLifetime(Private) {}
  InputMediaLifetime(const InputMediaLifetime&) = delete;
  InputMediaLifetime& operator=(const InputMediaLifetime&) = delete;

  bool value() const { return alive_; }
  // Ignored once disposed.
  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);

  void revoke();
  // Revokes (notifying listeners if still alive), then drops every listener for good.
  void dispose();
  // The bound dispose, for an owner to schedule; does nothing once this lifetime is gone.
  std::function<void()> disposeCallback();
  bool isDisposed() const { return disposed_; }

  std::string toString() const { return "InputMediaLifetime"; }

 private:
  bool alive_ = true;
  bool disposed_ = false;
  ListenerId nextId_ = 1;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

// A fresh object per media session, so guarded images of different sessions never share a cache
// identity.
struct MediaSessionToken {
  static std::shared_ptr<const MediaSessionToken> create() { return std::make_shared<const MediaSessionToken>(); }
};

// Cache identity of a guarded image: owner token, provider and lifetime, each by identity.
class GuardedImageIdentity {
 public:
  GuardedImageIdentity(std::shared_ptr<const MediaSessionToken> owner, std::shared_ptr<ImageProvider> provider,
                       std::shared_ptr<InputMediaLifetime> lifetime)
      : owner_(std::move(owner)), provider_(std::move(provider)), lifetime_(std::move(lifetime)) {}

  const std::shared_ptr<const MediaSessionToken>& owner() const { return owner_; }
  const std::shared_ptr<ImageProvider>& provider() const { return provider_; }
  const std::shared_ptr<InputMediaLifetime>& lifetime() const { return lifetime_; }

  bool operator==(const GuardedImageIdentity& o) const {
    return owner_ == o.owner_ && provider_ == o.provider_ && lifetime_ == o.lifetime_;
  }
  std::size_t hashCode() const;
  std::string toString() const { return "GuardedImageIdentity"; }

 private:
  std::shared_ptr<const MediaSessionToken> owner_;
  std::shared_ptr<ImageProvider> provider_;
  std::shared_ptr<InputMediaLifetime> lifetime_;
};

class GuardedImageInputMedia : public InputMedia {
 public:
  GuardedImageInputMedia(std::shared_ptr<const MediaSessionToken> owner, std::shared_ptr<ImageProvider> provider,
                         std::shared_ptr<InputMediaLifetime> lifetime)
      : identity_(std::move(owner), std::move(provider), std::move(lifetime)) {}

  const GuardedImageIdentity& identity() const { return identity_; }
  const std::shared_ptr<InputMediaLifetime>& lifetime() const { return identity_.lifetime(); }

  bool isAvailable() const;
  // Fails with StateError "Protected image unavailable" once the lifetime was revoked.
  const std::shared_ptr<ImageProvider>& getProvider() const;

  bool equals(const InputMedia& other) const override;
  std::string toString() const { return "GuardedImageInputMedia"; }

 private:
  GuardedImageIdentity identity_;
};

}  // namespace ostrel_common
