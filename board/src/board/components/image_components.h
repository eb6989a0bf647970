#pragma once
// Images on a board: a decoded image at a board position, and the image being annotated at the
// board origin (one board unit per image pixel) with the editor's live display adjustments.
#include <QImage>
#include <QPointF>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "board/src/board/models/board_component.h"
#include "ostrel_common/image/image_color_transformation_cubit.h"

namespace board {

// Draws an image with a colour matrix, keeping the adjusted picture until the matrix changes.
class ColorAdjustedImageCache {
 public:
  const QImage& get(const QImage& image, const std::optional<std::array<double, 20>>& matrix) const;

 private:
  mutable std::optional<std::array<double, 20>> matrix_;
  mutable QImage adjusted_;
};

class PreLoadedImageComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  // Without a colour state holder the image is drawn as it is.
  PreLoadedImageComponent(QImage image, QPointF offset, double layer,
                          std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors = nullptr)
      : image_(std::move(image)), offset_(offset), layer_(layer), colors_(std::move(colors)) {}

  double layer() const override { return layer_; }
  QRectF rectForViewportComputation() const override { return QRectF(offset_, QSizeF(image_.size())); }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

 protected:
  bool sameFields(const BoardComponent& other) const override;

 private:
  QImage image_;
  QPointF offset_;
  double layer_;
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors_;
  ColorAdjustedImageCache cache_;
};

class TransformablePreLoadedImageComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  TransformablePreLoadedImageComponent(QImage image, std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors)
      : image_(std::move(image)), colors_(std::move(colors)) {}

  const QImage& image() const { return image_; }
  double layer() const override { return -50; }
  QRectF rectForViewportComputation() const override { return QRectF(0, 0, image_.width(), image_.height()); }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

 protected:
  bool sameFields(const BoardComponent& other) const override;

 private:
  QImage image_;
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors_;
  ColorAdjustedImageCache cache_;
};

// A child of a given size at a board position whose rectangle counts for the first view.
class WrappingBoardComponentAffectsInitialViewport : public BoardComponent,
                                                     public ParticipatesInWrappingViewportComputation {
 public:
  using Painter = std::function<void(QPainter&, QSizeF)>;
  WrappingBoardComponentAffectsInitialViewport(Painter child, QSizeF size, QPointF offset, double layer)
      : child_(std::move(child)), size_(size), offset_(offset), layer_(layer) {}

  double layer() const override { return layer_; }
  QRectF rectForViewportComputation() const override { return QRectF(offset_, size_); }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

 protected:
  bool sameFields(const BoardComponent& other) const override {
    const auto& o = static_cast<const WrappingBoardComponentAffectsInitialViewport&>(other);
    return size_ == o.size_ && offset_ == o.offset_;
  }

 private:
  Painter child_;
  QSizeF size_;
  QPointF offset_;
  double layer_;
};

}  // namespace board
