#include "ostrel_common/image/image_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "ostrel_common/models/input_media/input_media.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/detached.h"

namespace ostrel_common {

void ImageInfo::dispose() {
  if (disposed_) return;
  disposed_ = true;
  image_ = QImage();
}

ImageStreamCompleter::ListenerId ImageStreamCompleter::addListener(Listener listener) {
  const auto id = nextId_++;
  listeners_[id] = listener;
  if (image_) {
    if (listener.onImage) listener.onImage(std::make_shared<ImageInfo>(*image_));
  } else if (error_) {
    if (listener.onError) listener.onError(error_);
  }
  return id;
}

void ImageStreamCompleter::removeListener(ListenerId id) { listeners_.erase(id); }

void ImageStreamCompleter::reportChunk() {
  auto self = shared_from_this();
  auto snapshot = listeners_;
  for (auto& [id, l] : snapshot) {
    if (listeners_.count(id) && l.onChunk) l.onChunk();
  }
}

void ImageStreamCompleter::setImage(QImage image) {
  auto self = shared_from_this();
  image_ = std::move(image);
  error_ = nullptr;
  auto snapshot = listeners_;
  // Every listener gets its own handle, which it disposes on its own.
  for (auto& [id, l] : snapshot) {
    if (listeners_.count(id) && l.onImage) l.onImage(std::make_shared<ImageInfo>(*image_));
  }
}

void ImageStreamCompleter::reportError(std::exception_ptr error) {
  auto self = shared_from_this();
  error_ = error;
  auto snapshot = listeners_;
  for (auto& [id, l] : snapshot) {
    if (listeners_.count(id) && l.onError) l.onError(error);
  }
}

ImageCache& ImageCache::instance() {
  static ImageCache cache;
  return cache;
}

ImageStreamCompleterPtr ImageCache::putIfAbsent(const QString& key,
                                                const std::function<ImageStreamCompleterPtr()>& make) {
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  auto made = make();
  entries_[key] = made;
  order_.push_back(key);
  while (entries_.size() > capacity_ && !order_.empty()) {
    entries_.erase(order_.front());
    order_.pop_front();
  }
  return made;
}

bool ImageCache::evict(const QString& key) {
  if (!entries_.erase(key)) return false;
  order_.remove(key);
  return true;
}

void ImageCache::clear() {
  entries_.clear();
  order_.clear();
}

namespace {

QCoro::Task<> runLoad(ImageSourcePtr source, QString key, ImageStreamCompleterPtr completer) {
  try {
    auto load = source->load(key, [weak = std::weak_ptr<ImageStreamCompleter>(completer)] {
      if (auto c = weak.lock()) c->reportChunk();
    });
    QImage image = co_await std::move(load);
    if (image.isNull()) throw std::runtime_error("The image could not be decoded");
    completer->setImage(std::move(image));
  } catch (...) {
    completer->reportError(std::current_exception());
  }
}

}  // namespace

QCoro::Task<ImageStreamCompleterPtr> resolveImage(ImageSourcePtr source, ImageConfiguration config, ImageCache& cache) {
  auto keyTask = source->obtainKey(config);
  QString key = co_await std::move(keyTask);
  bool isNew = false;
  auto completer = cache.putIfAbsent(key, [&] {
    isNew = true;
    return std::make_shared<ImageStreamCompleter>();
  });
  if (isNew) platform::runDetached(runLoad(source, key, completer));
  co_return completer;
}

bool CallbackImageSource::equals(const ImageSource& other) const {
  auto* o = dynamic_cast<const CallbackImageSource*>(&other);
  return o && o->key_ == key_;
}

QCoro::Task<QString> CallbackImageSource::obtainKey(ImageConfiguration) const {
  QString key = key_;
  co_return key;
}

QCoro::Task<QImage> CallbackImageSource::load(QString, std::function<void()>) const {
  auto load = load_();
  QImage image = co_await std::move(load);
  co_return image;
}

// ---------------------------------------------------------------------------------------------

namespace {

bool sameSource(const ImageSourcePtr& a, const ImageSourcePtr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->equals(*b);
}

QWidget* defaultLoadingView(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new ostrel_ui_kit::UIKitLoadingIndicator(32), 0, Qt::AlignCenter);
  return box;
}

QWidget* defaultErrorView(QWidget* parent, const QString& label, std::function<void()> retry) {
  using namespace ostrel_ui_kit;
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(box);
  button->setObjectName("imageLoaderRetry");
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  const QRgb red = OstrelTokenTheme::of(parent).danger;
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(8, 4, 8, 4);
  row->addWidget(new OsIconView(UIKitIcon{QStringLiteral("CircleExclamation")}, 18, red));
  auto* text = new QLabel(label);
  text->setObjectName("imageLoaderRetryLabel");
  row->addWidget(text);
  button->setMinimumSize(row->sizeHint());
  QObject::connect(button, &QPushButton::clicked, box, [retry] { retry(); });
  layout->addWidget(button, 0, Qt::AlignCenter);
  return box;
}

}  // namespace

ImageLoader::ImageLoader(Config config, QWidget* parent, ImageCache* cache)
    : QWidget(parent), config_(std::move(config)), cache_(cache ? *cache : ImageCache::instance()) {
  rebuild();
  platform::runDetached(getImage());
}

ImageLoader::~ImageLoader() {
  alive_.reset();
  stopListening();
  if (info_) info_->dispose();
  disposeRetired();
}

void ImageLoader::setConfig(Config config) {
  const bool reload = !sameSource(config.image, config_.image);
  config_ = std::move(config);
  if (reload) {
    platform::runDetached(getImage());
  } else {
    rebuild();
  }
}

void ImageLoader::setState(ImageLoadState state) {
  state_ = state;
  rebuild();
}

QCoro::Task<> ImageLoader::getImage() {
  const auto generation = ++generation_;
  const ImageLoadState before = state_;
  setState(ImageLoadState::loading);
  const qreal ratio = windowHandle() ? windowHandle()->devicePixelRatio() : devicePixelRatioF();
  configuration_ = ImageConfiguration{ratio, size()};
  auto alive = alive_.token();
  ImageStreamCompleterPtr completer;
  try {
    auto resolving = resolveImage(config_.image, configuration_, cache_);
    completer = co_await std::move(resolving);
  } catch (...) {
    if (alive && generation == generation_) onLoadError(std::current_exception());
    co_return;
  }
  if (!alive || generation != generation_) co_return;
  // Two sources with one cache key: the listener already held stays, and so does what it showed
  // (no further event would end the loading view otherwise).
  if (completer == completer_) {
    setState(before);
    co_return;
  }
  stopListening();
  if (info_) {
    retire(std::move(info_));
    rebuild();
  }
  onProgress();
  listenTo(std::move(completer));
}

void ImageLoader::listenTo(ImageStreamCompleterPtr completer) {
  completer_ = std::move(completer);
  auto alive = alive_.token();
  listenerId_ = completer_->addListener({
      .onImage = [this, alive](ImageInfoPtr info) {
        if (alive) onImageLoaded(std::move(info));
      },
      .onChunk = [this, alive] {
        if (alive) onProgress();
      },
      .onError = [this, alive](std::exception_ptr e) {
        if (alive) onLoadError(e);
      },
  });
}

void ImageLoader::stopListening() {
  if (completer_) completer_->removeListener(listenerId_);
  completer_.reset();
  listenerId_ = 0;
}

void ImageLoader::onImageLoaded(ImageInfoPtr info) {
  auto previous = std::move(info_);
  info_ = std::move(info);
  setState(ImageLoadState::ready);
  if (config_.onLoadStateChanged) config_.onLoadStateChanged(ImageLoadState::ready, info_.get());
  if (previous) retire(std::move(previous));
}

void ImageLoader::onProgress() {
  setState(ImageLoadState::loading);
  if (config_.onLoadStateChanged) config_.onLoadStateChanged(ImageLoadState::loading, nullptr);
}

void ImageLoader::onLoadError(std::exception_ptr error) {
  ostrel_telemetry::debugPrintException(error);
  setState(ImageLoadState::error);
  if (config_.onLoadStateChanged) config_.onLoadStateChanged(ImageLoadState::error, nullptr);
}

void ImageLoader::retry() {
  if (state_ != ImageLoadState::error) return;
  platform::runDetached(retryImage());
}

QCoro::Task<> ImageLoader::retryImage() {
  const auto generation = generation_;
  setState(ImageLoadState::loading);
  auto alive = alive_.token();
  try {
    auto keyTask = config_.image->obtainKey(configuration_);
    QString key = co_await std::move(keyTask);
    if (!alive || generation != generation_) co_return;
    // Fetch again rather than being served the failed entry.
    cache_.evict(key);
  } catch (...) {
    if (alive && generation == generation_) onLoadError(std::current_exception());
    co_return;
  }
  co_await getImage();
}

void ImageLoader::rebuild() {
  QWidget* next = nullptr;
  switch (state_) {
    case ImageLoadState::error:
      if (config_.errorBuilder) next = config_.errorBuilder(this, [this] { retry(); });
      if (!next) {
        const QString label = config_.retryLabelBuilder ? config_.retryLabelBuilder() : QString("Try again");
        next = defaultErrorView(this, label, [this] { retry(); });
      }
      break;
    case ImageLoadState::ready:
      if (info_ && config_.builder) next = config_.builder(this, *info_);
      break;
    case ImageLoadState::loading:
      if (config_.loadingBuilder) next = config_.loadingBuilder(this);
      if (!next) next = defaultLoadingView(this);
      break;
  }
  if (!next) next = new QWidget(this);
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = next;
  content_->setParent(this);
  content_->setGeometry(rect());
  content_->show();
  update();
}

void ImageLoader::retire(ImageInfoPtr info) {
  if (!info) return;
  if (!isVisible()) {
    info->dispose();
    return;
  }
  retired_.push_back(std::move(info));
  update();
}

void ImageLoader::disposeRetired() {
  auto retired = std::move(retired_);
  retired_.clear();
  for (auto& info : retired) info->dispose();
}

void ImageLoader::paintEvent(QPaintEvent*) {
  // The frame that might still have shown a replaced picture is being drawn now.
  if (!retired_.empty()) QMetaObject::invokeMethod(this, [this] { disposeRetired(); }, Qt::QueuedConnection);
}

void ImageLoader::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------

ImageInputMediaAvailabilityGuard::ImageInputMediaAvailabilityGuard(std::shared_ptr<const GuardedImageInputMedia> media,
                                                                   std::function<QWidget*(QWidget*)> builder,
                                                                   std::function<QWidget*(QWidget*)> unavailableBuilder,
                                                                   QWidget* parent)
    : QWidget(parent),
      media_(std::move(media)),
      builder_(std::move(builder)),
      unavailableBuilder_(std::move(unavailableBuilder)) {
  const auto& lifetime = media_->lifetime();
  if (lifetime) {
    QPointer<ImageInputMediaAvailabilityGuard> self(this);
    listenerId_ = lifetime->addListener([self] {
      if (self) self->display(self->media_->isAvailable());
    });
  }
  display(media_->isAvailable());
}

ImageInputMediaAvailabilityGuard::~ImageInputMediaAvailabilityGuard() {
  if (const auto& lifetime = media_->lifetime()) lifetime->removeListener(listenerId_);
}

void ImageInputMediaAvailabilityGuard::display(bool available) {
  if (content_ && available == available_) return;
  available_ = available;
  if (content_) content_->deleteLater();
  content_ = nullptr;
  const auto& build = available ? builder_ : unavailableBuilder_;
  if (build) content_ = build(this);
  if (!content_) content_ = new QWidget(this);
  content_->setParent(this);
  content_->setGeometry(rect());
  content_->show();
}

void ImageInputMediaAvailabilityGuard::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
}

}  // namespace ostrel_common
