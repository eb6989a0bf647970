#include "board/src/board/components/image_components.h"

#include <QPainter>

namespace board {

namespace {
bool isIdentity(const std::array<double, 20>& m) {
  static const std::array<double, 20> identity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  return m == identity;
}
}  // namespace

const QImage& ColorAdjustedImageCache::get(const QImage& image,
                                           const std::optional<std::array<double, 20>>& matrix) const {
  if (!matrix || isIdentity(*matrix)) return image;
  if (matrix_ != matrix || adjusted_.isNull()) {
    adjusted_ = ostrel_common::applyColorMatrix(image, *matrix);
    matrix_ = matrix;
  }
  return adjusted_;
}

void PreLoadedImageComponent::paint(QPainter& painter, const BoardPaintContext&) const {
  std::optional<std::array<double, 20>> matrix;
  if (colors_) matrix = colors_->state().rowMajorMatrix();
  painter.drawImage(offset_, cache_.get(image_, matrix));
}

bool PreLoadedImageComponent::sameFields(const BoardComponent& other) const {
  const auto& o = static_cast<const PreLoadedImageComponent&>(other);
  // The same decoded picture (by identity) at the same place.
  return image_.cacheKey() == o.image_.cacheKey() && offset_ == o.offset_ && colors_ == o.colors_;
}

void TransformablePreLoadedImageComponent::paint(QPainter& painter, const BoardPaintContext&) const {
  // The linear adjustments go through the colour matrix. Gamma, shadows and highlights need the
  // colour-transform shader; without it the picture is drawn through the matrix alone.
  std::optional<std::array<double, 20>> matrix;
  if (colors_) matrix = colors_->state().rowMajorMatrix();
  painter.drawImage(QPointF(0, 0), cache_.get(image_, matrix));
}

bool TransformablePreLoadedImageComponent::sameFields(const BoardComponent& other) const {
  const auto& o = static_cast<const TransformablePreLoadedImageComponent&>(other);
  return image_.cacheKey() == o.image_.cacheKey() && colors_ == o.colors_;
}

void WrappingBoardComponentAffectsInitialViewport::paint(QPainter& painter, const BoardPaintContext&) const {
  painter.translate(offset_);
  if (child_) child_(painter, size_);
}

}  // namespace board
