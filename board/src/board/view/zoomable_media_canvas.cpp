#include "board/src/board/view/zoomable_media_canvas.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace board {

MediaCanvasViewport MediaCanvasViewport::fromBoardTransformation(const BoardTransformation& t) {
  return {t.canvasScale(), t.matrix().translationX(), t.matrix().translationY()};
}

QString MediaCanvasViewport::serialize() const {
  return QString::number(scale, 'f', 2) + "," + QString::number(x, 'f', 1) + "," + QString::number(y, 'f', 1);
}

std::optional<MediaCanvasViewport> MediaCanvasViewport::tryParse(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QStringList parts = text.split(',');
  if (parts.size() != 3) return std::nullopt;
  // Decimal notation only; the words for infinity and not-a-number parse but are not finite.
  static const QRegularExpression number(
      R"(^\s*[+-]?((\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|Infinity|NaN)\s*$)");
  double values[3];
  for (int i = 0; i < 3; ++i) {
    if (!number.match(parts[i]).hasMatch()) return std::nullopt;
    const QString trimmed = parts[i].trimmed();
    if (trimmed.endsWith("Infinity") || trimmed.endsWith("NaN")) return std::nullopt;
    bool ok = false;
    values[i] = trimmed.toDouble(&ok);
    if (!ok) return std::nullopt;
  }
  if (!std::isfinite(values[0]) || !(values[0] > 0) || !std::isfinite(values[1]) || !std::isfinite(values[2])) {
    return std::nullopt;
  }
  return MediaCanvasViewport{values[0], values[1], values[2]};
}

// The lowest component of every canvas: draws nothing and takes no pointer.
class ZoomableMediaCanvas::StackSizeAnchor : public BoardComponent {
 public:
  double layer() const override { return -100; }
  void paint(QPainter&, const BoardPaintContext&) const override {}
};

// The picture; remembers which picture it draws.
class ZoomableMediaCanvas::MediaContent : public WrappingBoardComponentAffectsInitialViewport {
 public:
  MediaContent(Painter child, QSizeF size, const void* key)
      : WrappingBoardComponentAffectsInitialViewport(std::move(child), size, QPointF(0, 0), 0), key_(key) {}
  const void* key() const { return key_; }

 protected:
  bool sameFields(const BoardComponent& other) const override {
    return WrappingBoardComponentAffectsInitialViewport::sameFields(other) &&
           key_ == static_cast<const MediaContent&>(other).key_;
  }

 private:
  const void* key_;
};

ScaleConfig ZoomableMediaCanvas::scaleLimits(QSizeF media, std::optional<QSizeF> layout, double maxZoom,
                                             double minZoom) {
  ScaleConfig config;
  const double mw = media.width();
  const double mh = media.height();
  if (layout && layout->width() > 0 && layout->height() > 0 && mw != 0 && mh != 0) {
    const double w = layout->width();
    const double h = layout->height();
    const double fit = std::min(w / mw, h / mh);
    config.minSize = QSizeF(w / (maxZoom * fit), h / (maxZoom * fit));
    config.maxSize = QSizeF(w / (fit * minZoom), h / (fit * minZoom));
  } else {
    config.minSize = QSizeF(mw / maxZoom, mh / maxZoom);
    config.maxSize = QSizeF(mw / minZoom, mh / minZoom);
  }
  return config;
}

std::optional<QRectF> ZoomableMediaCanvas::centredFit(QSizeF media, QSizeF layout) {
  const double mw = media.width();
  const double mh = media.height();
  const double w = layout.width();
  const double h = layout.height();
  if (mw == 0 || mh == 0 || !(w > 0) || !(h > 0)) return std::nullopt;
  const double fit = std::min(w / mw, h / mh);
  return QRectF(-((w - mw * fit) / 2) / fit, -((h - mh * fit) / 2) / fit, w / fit, h / fit);
}

QRectF ZoomableMediaCanvas::viewFromStored(const MediaCanvasViewport& stored, QSizeF layout) {
  const double s = stored.scale;
  const QPointF centre((layout.width() / 2 - stored.x) / s, (layout.height() / 2 - stored.y) / s);
  const double w = layout.width() * 0.99 / s;
  const double h = layout.height() * 0.99 / s;
  return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

ZoomableMediaCanvas::ZoomableMediaCanvas(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  bloc_ = std::make_shared<BoardBloc>(scaleLimits(config_.mediaSize, std::nullopt, config_.maxZoom, config_.minZoom),
                                      noViewportCorrection, true);
  subscription_ = bloc_->listen([this](const BoardState& state) { onState(state); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  board_ = Board::fromBloc(bloc_, std::nullopt, BoardViewport{QRectF(0, 0, 500, 500)}, this);
  board_->installEventFilter(this);
  layout->addWidget(board_);
}

ZoomableMediaCanvas::~ZoomableMediaCanvas() {
  subscription_ = {};
  bloc_->close();
}

void ZoomableMediaCanvas::setConfig(Config config) {
  const bool sizeChanged = config.mediaSize != config_.mediaSize;
  config_ = std::move(config);
  if (!sizeChanged) {
    sendComponents(std::nullopt);
    return;
  }
  bloc_->setScaleConfig(scaleLimits(config_.mediaSize, layoutSize_, config_.maxZoom, config_.minZoom));
  std::optional<BoardViewport> viewport;
  if (fitMode_ && layoutSize_) {
    if (auto fit = centredFit(config_.mediaSize, *layoutSize_)) viewport = BoardViewport{*fit};
  }
  sendComponents(viewport);
}

void ZoomableMediaCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSizeF size(width(), height());
  QPointer<ZoomableMediaCanvas> self(this);
  // After the frame, when the board has reported its own size.
  QTimer::singleShot(0, this, [self, size] {
    if (self) self->handleLayout(size);
  });
}

void ZoomableMediaCanvas::handleLayout(QSizeF size) {
  if (layoutSize_ && *layoutSize_ == size) return;
  const auto previous = layoutSize_;
  layoutSize_ = size;
  bloc_->setScaleConfig(scaleLimits(config_.mediaSize, layoutSize_, config_.maxZoom, config_.minZoom));
  auto fitted = [&]() -> std::optional<BoardViewport> {
    if (auto fit = centredFit(config_.mediaSize, size)) return BoardViewport{*fit};
    return std::nullopt;
  };
  if (!previous) {
    if (config_.initialViewport && *config_.initialViewport == MediaCanvasViewport::fit()) {
      sendComponents(fitted());
    } else if (config_.initialViewport && !initialViewportApplied_) {
      initialViewportApplied_ = true;
      fitMode_ = false;
      sendComponents(BoardViewport{viewFromStored(*config_.initialViewport, size)});
    } else {
      sendComponents(fitted());
    }
    // A picture without size cannot be fitted: from now on every change is the user's.
    if (programmaticGeneration_ == 0) programmaticChange_ = false;
    return;
  }
  if (fitMode_) sendComponents(fitted());
}

void ZoomableMediaCanvas::sendComponents(std::optional<BoardViewport> viewport) {
  BoardComponents components{std::make_shared<StackSizeAnchor>()};
  components.insert(components.end(), config_.overlayComponents.begin(), config_.overlayComponents.end());
  components.push_back(std::make_shared<MediaContent>(config_.child, config_.mediaSize, config_.contentKey));
  const bool programmatic = viewport.has_value();
  bloc_->add(BoardUpdated{std::move(components), viewport});
  if (!programmatic) return;
  programmaticChange_ = true;
  const int generation = ++programmaticGeneration_;
  QPointer<ZoomableMediaCanvas> self(this);
  QTimer::singleShot(0, this, [self, generation] {
    if (self && self->programmaticGeneration_ == generation) self->programmaticChange_ = false;
  });
}

void ZoomableMediaCanvas::onState(const BoardState& state) {
  const auto* ready = std::get_if<BoardReady>(&state);
  if (!ready) return;
  for (const auto& component : ready->components) {
    const auto* media = dynamic_cast<const MediaContent*>(component.get());
    if (!media) continue;
    const auto content = std::make_pair(media->key(), media->rectForViewportComputation().size());
    if (!lastContent_ || *lastContent_ != content) {
      lastContent_ = content;
      if (config_.onContentChanged) config_.onContentChanged(media->key());
    }
    break;
  }
  const Matrix4& matrix = ready->transformation.matrix();
  if (lastMatrix_ && *lastMatrix_ == matrix) return;
  lastMatrix_ = matrix;
  if (programmaticChange_) return;
  fitMode_ = false;
  if (config_.onViewportChanged) config_.onViewportChanged(MediaCanvasViewport::fromBoardTransformation(ready->transformation));
}

void ZoomableMediaCanvas::resetToFit() {
  if (!layoutSize_) return;
  fitMode_ = true;
  std::optional<BoardViewport> viewport;
  if (auto fit = centredFit(config_.mediaSize, *layoutSize_)) viewport = BoardViewport{*fit};
  sendComponents(viewport);
  if (config_.onViewportChanged) config_.onViewportChanged(MediaCanvasViewport::fit());
}

bool ZoomableMediaCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == board_ && event->type() == QEvent::MouseButtonDblClick) {
    resetToFit();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace board
