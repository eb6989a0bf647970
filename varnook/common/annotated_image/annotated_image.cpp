#include "varnook/common/annotated_image/annotated_image.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_common/models/common_user/common_user.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "varnook/common/serializers/object_mask_payload_cache.h"
#include "varnook/common/views/network_image_view.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {

namespace {

using ostrel_common::AnnotationDataWithColorAndChildLabels;

// The loading spinner's colour and size.
constexpr QRgb kSpinnerColor = 0xFFB8BABF;
constexpr double kReferenceSide = 1000;

bool hasLoadingUrlMask(const std::vector<AnnotationPtr>& annotations) {
  for (const auto& a : annotations) {
    const auto* mask = dynamic_cast<const ObjectMask*>(a.get());
    if (mask && mask->dataUrl() && mask->loadStatus() == MaskLoadStatus::loading) return true;
  }
  return false;
}

std::optional<std::vector<ostrel_common::Offset>> firstCropPolygon(
    const std::optional<std::vector<std::vector<double>>>& masks) {
  if (!masks || masks->empty()) return std::nullopt;
  std::vector<ostrel_common::Offset> points;
  const auto& numbers = masks->front();
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

}  // namespace

std::vector<AnnotationDataWithColorAndChildLabels> annotatedImageDrawables(
    const std::vector<AnnotationPtr>& annotations, std::optional<AnnotationColorMode> colorMode) {
  std::vector<AnnotationDataWithColorAndChildLabels> out;
  for (const auto& annotation : annotations) {
    if (!annotation || dynamic_cast<const Classification*>(annotation.get())) continue;
    AnnotationDataWithColorAndChildLabels item;
    item.annotationData = annotation->data();
    item.color = QColor::fromRgba(
        AnnotationColors::getColor(*annotation, {.colorMode = colorMode.value_or(AnnotationColorMode::object)}));
    item.showDashedOverlay = false;
    item.fillOpacity = 0;
    for (const auto& child : annotation->children()) {
      const auto* classification = dynamic_cast<const Classification*>(child.get());
      if (classification && child->status() == AnnotationStatus::accepted) {
        item.childLabels.push_back(classification->classificationData().value());
      }
    }
    out.push_back(std::move(item));
  }
  return out;
}

FocusTransform annotatedImageFocusTransform(double width, double height, const QRectF& focus) {
  const double margin = 0.2 * std::min(width, height);
  FocusTransform t;
  t.zoom = std::min((width - margin) / focus.width(), (height - margin) / focus.height());
  t.dx = (width - focus.width() * t.zoom) / 2 - focus.left() * t.zoom;
  t.dy = (height - focus.height() * t.zoom) / 2 - focus.top() * t.zoom;
  return t;
}

AnnotatedImage::AnnotatedImage(AnnotatedImageConfig config, Services services, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), services_(std::move(services)) {
  bloc_ = std::make_unique<AnnotatedImageBloc>(services_.images);
  subscription_ = bloc_->listen([this](const AnnotatedImageState& state) { showState(state); });
  syncDrawables();
  // A zoomed view always loads the full image: its pixels are what the annotations refer to.
  bloc_->add(AnnotatedImageNetworkImageRequested{
      config_.url, annotatedImageThumbnailUrls(config_.url, config_.thumbnailUrls, config_.videoThumbnailUrl),
      config_.widgetSize, !config_.focusRect});
  showState(bloc_->state());
}

AnnotatedImage::~AnnotatedImage() {
  *alive_ = false;
  subscription_.cancel();
  bloc_->close();
}

void AnnotatedImage::setConfig(AnnotatedImageConfig config) {
  const bool annotationsChanged = !annotationListsEqual(config.annotations, config_.annotations) ||
                                  config.colorMode != config_.colorMode;
  const bool sizeChanged = config.widgetSize != config_.widgetSize;
  config_ = std::move(config);
  if (annotationsChanged) syncDrawables();
  if (sizeChanged) {
    bloc_->add(AnnotateImageSizeChanged{
        config_.url, annotatedImageThumbnailUrls(config_.url, config_.thumbnailUrls, config_.videoThumbnailUrl),
        config_.widgetSize});
  }
  update();
}

void AnnotatedImage::syncDrawables() {
  const int generation = ++syncGeneration_;
  drawables_ = annotatedImageDrawables(config_.annotations, config_.colorMode);
  if (!hasLoadingUrlMask(config_.annotations)) return;
  // Masks behind addresses show once their payloads arrive, unless a newer sync started.
  ObjectMaskPayloadCache& masks = services_.masks ? *services_.masks : ObjectMaskPayloadCache::shared();
  platform::runDetached([this, alive = alive_, generation, annotations = config_.annotations,
                         mode = config_.colorMode, &masks]() -> QCoro::Task<> {
    auto task = masks.hydrateUrlBackedMasks(annotations);
    auto hydrated = co_await std::move(task);
    if (!*alive || generation != syncGeneration_) co_return;
    drawables_ = annotatedImageDrawables(hydrated, mode);
    update();
  });
}

QSizeF AnnotatedImage::boxSize() const {
  const auto& state = bloc_->state();
  if (const auto* success = std::get_if<AnnotatedImageSuccess>(&state)) {
    const QSizeF size = success->image.size();
    if (config_.focusRect) {
      const double side = std::max(size.width(), size.height());
      return {side, side};
    }
    return size;
  }
  if (std::holds_alternative<AnnotatedImageUseVideoThumbnail>(state)) {
    return config_.originalImageSize.value_or(QSizeF(640, 480));
  }
  return {};
}

QSize AnnotatedImage::sizeHint() const {
  const QSizeF box = boxSize();
  if (box.isEmpty()) return {120, 120};
  const double side = config_.widgetSize.value_or(std::max(box.width(), box.height()));
  return box.scaled(side, side, Qt::KeepAspectRatio).toSize();
}

void AnnotatedImage::showState(const AnnotatedImageState& state) {
  if (child_) {
    child_->hide();
    child_->deleteLater();
  }
  child_ = nullptr;
  if (std::holds_alternative<AnnotatedImageInitial>(state) || std::holds_alternative<AnnotatedImageLoading>(state)) {
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    const int inset = config_.resizeLoadingIndicator ? 60 : 0;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(new ostrel_ui_kit::UIKitLoadingIndicator(28, kSpinnerColor, 3), 0, Qt::AlignCenter);
    child_ = holder;
  } else if (std::holds_alternative<AnnotatedImageFailure>(state)) {
    auto* label = new QLabel(varnook::i18n::textsOf(this).AnnotatedImageLoadingError(), this);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("jx-annotated-image-error"));
    child_ = label;
  } else if (std::holds_alternative<AnnotatedImageUseVideoThumbnail>(state)) {
    child_ = new ostrel_ui_kit::UIKitWebVideoThumbnail(std::nullopt, config_.onTap, config_.onVideoDoubleTap, this);
  } else if (const auto* self = std::get_if<AnnotatedImageUseWidgetThatLoadsByItSelf>(&state)) {
    child_ = new NetworkImageView(services_.images, self->url, this, [](QWidget* parent) -> QWidget* {
      auto* holder = new QWidget(parent);
      auto* layout = new QVBoxLayout(holder);
      layout->setContentsMargins(32, 32, 32, 32);
      layout->addWidget(new ostrel_ui_kit::OsIconView(
          ostrel_ui_kit::UIKitIcon::fromCodePoint(0xE1B7, ostrel_ui_kit::UIKitIconFamily::light), 24,
          ostrel_ui_kit::UIKitColor::getTextColor(parent)));
      return holder;
    });
  }
  if (child_) {
    resizeEvent(nullptr);
    child_->show();
  }
  updateGeometry();
  update();
}

void AnnotatedImage::resizeEvent(QResizeEvent*) {
  if (!child_) return;
  const QSizeF box = boxSize();
  if (box.isEmpty()) {
    child_->setGeometry(rect());
    return;
  }
  // The video placeholder keeps its box's shape inside the view.
  const QSizeF fitted = box.scaled(size(), Qt::KeepAspectRatio);
  child_->setGeometry(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted)
                          .toRect());
}

void AnnotatedImage::paintEvent(QPaintEvent*) {
  const auto* success = std::get_if<AnnotatedImageSuccess>(&bloc_->state());
  if (!success || success->image.isNull()) return;
  const QSizeF box = boxSize();
  const QSizeF fitted = box.scaled(size(), Qt::KeepAspectRatio);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.translate((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
  p.scale(fitted.width() / box.width(), fitted.height() / box.height());
  if (config_.focusRect && config_.focusRect->width() > 0 && config_.focusRect->height() > 0) {
    paintCentred(p, success->image, *config_.focusRect);
  } else {
    paintWhole(p, success->image);
  }
}

void AnnotatedImage::paintWhole(QPainter& p, const QImage& image) {
  p.drawImage(QPointF(0, 0), image);
  const auto thumbnails = annotatedImageThumbnailUrls(config_.url, config_.thumbnailUrls, config_.videoThumbnailUrl);
  if (thumbnails && !thumbnails->empty() && !config_.originalImageSize) {
    // A thumbnail's scale against the annotation coordinates cannot be told without it.
    ostrel_telemetry::debugPrintAndCaptureMessage("Original image size not present in " + config_.url.toStdString() +
                                                  ". Not showing annotations");
    return;
  }
  QSizeF reference(kReferenceSide, kReferenceSide);
  if (config_.originalImageSize && config_.originalImageSize->width() > 0 && config_.originalImageSize->height() > 0) {
    reference = *config_.originalImageSize;
  }
  const double scale = config_.originalImageSize ? image.width() / reference.width() : 1;
  p.save();
  p.scale(scale, scale);
  drawAnnotations(p, 10 * ((reference.width() / kReferenceSide + reference.height() / kReferenceSide) / 2));
  p.restore();
}

void AnnotatedImage::paintCentred(QPainter& p, const QImage& image, const QRectF& focus) {
  const double side = std::max(image.width(), image.height());
  const auto t = annotatedImageFocusTransform(side, side, focus);
  p.save();
  p.translate(t.dx, t.dy);
  p.scale(t.zoom, t.zoom);
  p.drawImage(QPointF(0, 0), image);
  drawAnnotations(p, 10 * ((focus.width() / kReferenceSide + focus.height() / kReferenceSide) / 2));
  p.restore();
}

void AnnotatedImage::drawAnnotations(QPainter& p, double strokeWidth) {
  const auto cropMask = firstCropPolygon(config_.cropPolygonMasks);
  for (const auto& drawable : drawables_) {
    const auto crop =
        AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotationDataWithColorAndChildrenLabels(
            drawable, config_.cropRangeConfigs);
    const auto paintConfig = ostrel_common::PolygonPaintConfig::withUser(
        false, services_.user.get(), {.cropFromCameraDistance = crop, .cropPolygonMask = cropMask});
    AnnotationDrawer::drawUsingAnnotationDataWithColor(p, drawable, paintConfig, config_.annotationScale,
                                                       strokeWidth);
  }
}

}  // namespace varnook::common
