#include "board/src/board/components/image_components.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/async/detached.h"

namespace board {

namespace {
bool isIdentity(const std::array<double, 20>& m) {
  static const std::array<double, 20> identity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  return m == identity;
}
}  // namespace

const QImage& AdjustedImagePicture::get(const ostrel_common::ImageWithColorTransformationPainter& painter) const {
  const QImage& image = *painter.image;
  if (!painter.usesShader() && (!painter.colorMatrix || isIdentity(*painter.colorMatrix))) return image;
  if (!painted_ || painter.shouldRepaint(*painted_) || picture_.isNull()) {
    QImage picture(image.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    painter.paint(canvas);
    canvas.end();
    picture_ = std::move(picture);
    painted_ = painter;
  }
  return picture_;
}

std::shared_ptr<const std::array<double, 20>> AdjustedImagePicture::matrixFor(
    const std::array<double, 20>& entries) const {
  if (!matrix_ || *matrix_ != entries) matrix_ = std::make_shared<const std::array<double, 20>>(entries);
  return matrix_;
}

void PreLoadedImageComponent::paint(QPainter& painter, const BoardPaintContext&) const {
  ostrel_common::ImageWithColorTransformationPainter adjusted{.image = image_};
  if (colors_) adjusted.colorMatrix = picture_.matrixFor(colors_->state().rowMajorMatrix());
  painter.drawImage(offset_, picture_.get(adjusted));
}

bool PreLoadedImageComponent::sameFields(const BoardComponent& other) const {
  const auto& o = static_cast<const PreLoadedImageComponent&>(other);
  // The same decoded picture (by identity) at the same place.
  return image_->cacheKey() == o.image_->cacheKey() && offset_ == o.offset_ && colors_ == o.colors_;
}

void TransformablePreLoadedImageComponent::paint(QPainter& painter, const BoardPaintContext& context) const {
  ostrel_common::ImageWithColorTransformationPainter adjusted{.image = image_};
  if (colors_) {
    const auto& state = colors_->state();
    adjusted.colorMatrix = picture_.matrixFor(state.rowMajorMatrix());
    if (!(state.gamma == 1 && state.shadows == 0 && state.highlights == 0)) {
      adjusted.brightness = state.brightness;
      adjusted.contrast = state.contrast;
      adjusted.exposure = state.exposure;
      adjusted.gamma = state.gamma;
      adjusted.highlights = state.highlights;
      adjusted.saturation = state.saturation;
      adjusted.shadows = state.shadows;
      adjusted.shader = ostrel_common::ImageColorTransformShader::loaded();
      if (!adjusted.shader) requestProgram(context.view);
    }
  }
  painter.drawImage(QPointF(0, 0), picture_.get(adjusted));
}

void TransformablePreLoadedImageComponent::requestProgram(const QWidget* view) const {
  if (programRequested_) return;
  programRequested_ = true;
  // Repainting is all the board needs once the program is there.
  QPointer<QWidget> board(const_cast<QWidget*>(view));
  platform::runDetached([board]() -> QCoro::Task<> {
    auto loading = ostrel_common::ImageColorTransformShader::load();
    auto program = co_await std::move(loading);
    if (program && board) board->update();
  });
}

bool TransformablePreLoadedImageComponent::sameFields(const BoardComponent& other) const {
  const auto& o = static_cast<const TransformablePreLoadedImageComponent&>(other);
  return image_->cacheKey() == o.image_->cacheKey() && colors_ == o.colors_;
}

void WrappingBoardComponentAffectsInitialViewport::paint(QPainter& painter, const BoardPaintContext&) const {
  painter.translate(offset_);
  if (child_) child_(painter, size_);
}

}  // namespace board
