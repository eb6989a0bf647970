#pragma once
// Loading of one image with a loading view, the image (through the owner's builder) or an error
// view with a retry button. Sources are resolved through a process-wide cache of running and
// finished loads, so views showing the same image share one load; a retry evicts the failed
// entry so the image is fetched again.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "platform/async/alive_guard.h"

namespace ostrel_common {

enum class ImageLoadState { loading, ready, error };

// What a source may take into account when it picks its rendition.
struct ImageConfiguration {
  double devicePixelRatio = 1;
  QSize size;
  bool operator==(const ImageConfiguration&) const = default;
};

// One decoded image handed to one listener. Its owner disposes it exactly once; the picture is
// released then.
class ImageInfo {
 public:
  explicit ImageInfo(QImage image) : image_(std::move(image)) {}
  const QImage& image() const { return image_; }
  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  QImage image_;
  bool disposed_ = false;
};
using ImageInfoPtr = std::shared_ptr<ImageInfo>;

// The running or finished load of one cache key. A listener added after the image (or the
// error) arrived hears it at once.
class ImageStreamCompleter : public std::enable_shared_from_this<ImageStreamCompleter> {
 public:
  struct Listener {
    std::function<void(ImageInfoPtr)> onImage;
    std::function<void()> onChunk;
    std::function<void(std::exception_ptr)> onError;
  };
  using ListenerId = std::uint64_t;

  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);
  std::size_t listenerCount() const { return listeners_.size(); }

  void reportChunk();
  void setImage(QImage image);
  void reportError(std::exception_ptr error);

 private:
  std::map<ListenerId, Listener> listeners_;
  ListenerId nextId_ = 1;
  std::optional<QImage> image_;
  std::exception_ptr error_;
};
using ImageStreamCompleterPtr = std::shared_ptr<ImageStreamCompleter>;

// Something that can be loaded as an image; compared by value.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual bool equals(const ImageSource& other) const = 0;
  // The cache key of this source for `config`; may fail.
  virtual QCoro::Task<QString> obtainKey(ImageConfiguration config) const = 0;
  // Decodes the image; `onChunk` reports progress. Throws on failure.
  virtual QCoro::Task<QImage> load(QString key, std::function<void()> onChunk) const = 0;
};
using ImageSourcePtr = std::shared_ptr<const ImageSource>;

// Running and finished loads by cache key, the oldest evicted beyond `capacity`. A failed load
// stays until it is evicted, so a retry must evict it first.
class ImageCache {
 public:
  explicit ImageCache(std::size_t capacity = 200) : capacity_(capacity) {}
  static ImageCache& instance();

  ImageStreamCompleterPtr putIfAbsent(const QString& key, const std::function<ImageStreamCompleterPtr()>& make);
  bool evict(const QString& key);
  bool contains(const QString& key) const { return entries_.count(key) > 0; }
  std::size_t size() const { return entries_.size(); }
  void clear();

 private:
  std::size_t capacity_;
  std::map<QString, ImageStreamCompleterPtr> entries_;
  std::list<QString> order_;  // oldest first
};

// The completer of `source` for `config` from `cache`, starting its load when it is new.
QCoro::Task<ImageStreamCompleterPtr> resolveImage(ImageSourcePtr source, ImageConfiguration config, ImageCache& cache);

// An image given by a loading function (a protected image, a network image of the application's
// loader); the key names it in the cache.
class CallbackImageSource : public ImageSource {
 public:
  CallbackImageSource(QString key, std::function<QCoro::Task<QImage>()> load)
      : key_(std::move(key)), load_(std::move(load)) {}
  bool equals(const ImageSource& other) const override;
  QCoro::Task<QString> obtainKey(ImageConfiguration config) const override;
  QCoro::Task<QImage> load(QString key, std::function<void()> onChunk) const override;

 private:
  QString key_;
  std::function<QCoro::Task<QImage>()> load_;
};

class ImageLoader : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    ImageSourcePtr image;
    std::function<QWidget*(QWidget* parent, const ImageInfo& info)> builder;
    std::function<void(ImageLoadState, const ImageInfo*)> onLoadStateChanged;
    // May return null for the default spinner.
    std::function<QWidget*(QWidget* parent)> loadingBuilder;
    std::function<QString()> retryLabelBuilder;
    std::function<QWidget*(QWidget* parent, std::function<void()> retry)> errorBuilder;
  };

  explicit ImageLoader(Config config, QWidget* parent = nullptr, ImageCache* cache = nullptr);
  ~ImageLoader() override;

  // A rebuild by the owner: a source that is not equal to the current one is loaded.
  void setConfig(Config config);
  ImageLoadState loadState() const { return state_; }
  const ImageInfo* imageInfo() const { return info_.get(); }
  // The shown image for observers that must outlive it (a weak pointer tells when it is freed).
  std::weak_ptr<const ImageInfo> imageInfoWeak() const { return info_; }
  QWidget* content() const { return content_; }
  void retry();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QCoro::Task<> getImage();
  QCoro::Task<> retryImage();
  void listenTo(ImageStreamCompleterPtr completer);
  void stopListening();
  void onImageLoaded(ImageInfoPtr info);
  void onProgress();
  void onLoadError(std::exception_ptr error);
  void setState(ImageLoadState state);
  void rebuild();
  // Keeps the picture valid for the frame being drawn; released after the next paint.
  void retire(ImageInfoPtr info);
  void disposeRetired();

  Config config_;
  ImageCache& cache_;
  ImageLoadState state_ = ImageLoadState::loading;
  ImageStreamCompleterPtr completer_;
  ImageStreamCompleter::ListenerId listenerId_ = 0;
  ImageInfoPtr info_;
  std::vector<ImageInfoPtr> retired_;
  ImageConfiguration configuration_;
  std::uint64_t generation_ = 0;
  QWidget* content_ = nullptr;
  platform::AliveGuard alive_;
};

// Shows `builder`'s view while the guarded media is available and `unavailableBuilder`'s view
// from its revocation on.
class GuardedImageInputMedia;
class ImageInputMediaAvailabilityGuard : public QWidget {
  Q_OBJECT
 public:
  ImageInputMediaAvailabilityGuard(std::shared_ptr<const GuardedImageInputMedia> media,
                                   std::function<QWidget*(QWidget* parent)> builder,
                                   std::function<QWidget*(QWidget* parent)> unavailableBuilder, QWidget* parent = nullptr);
  ~ImageInputMediaAvailabilityGuard() override;
  bool showsAvailable() const { return available_; }
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void display(bool available);
  std::shared_ptr<const GuardedImageInputMedia> media_;
  std::function<QWidget*(QWidget*)> builder_, unavailableBuilder_;
  std::uint64_t listenerId_ = 0;
  bool available_ = true;
  QWidget* content_ = nullptr;
};

}  // namespace ostrel_common
