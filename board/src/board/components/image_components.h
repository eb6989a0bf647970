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
#include "ostrel_common/image/image_color_transform.h"
#include "ostrel_common/image/image_color_transformation_cubit.h"

namespace board {

// The picture an image painter draws, kept until the painter asks for a repaint, so that frames
// with unchanged adjustments do not run the image through them again.
class AdjustedImagePicture {
 public:
  // The painter's image with its adjustments; the image itself when they change nothing.
  const QImage& get(const ostrel_common::ImageWithColorTransformationPainter& painter) const;
  // The matrix as a shared value that stays the same object while its entries do.
  std::shared_ptr<const std::array<double, 20>> matrixFor(const std::array<double, 20>& entries) const;

 private:
  mutable std::shared_ptr<const std::array<double, 20>> matrix_;
  mutable std::optional<ostrel_common::ImageWithColorTransformationPainter> painted_;
  mutable QImage picture_;
};

class PreLoadedImageComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  // Without a colour state holder the image is drawn as it is.
  PreLoadedImageComponent(QImage image, QPointF offset, double layer,
                          std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors = nullptr)
      : image_(std::make_shared<const QImage>(std::move(image))),
        offset_(offset),
        layer_(layer),
        colors_(std::move(colors)) {}

  double layer() const override { return layer_; }
  QRectF rectForViewportComputation() const override { return QRectF(offset_, QSizeF(image_->size())); }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

 protected:
  bool sameFields(const BoardComponent& other) const override;

 private:
  std::shared_ptr<const QImage> image_;
  QPointF offset_;
  double layer_;
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors_;
  AdjustedImagePicture picture_;
};

// The linear adjustments (brightness, contrast, saturation, exposure) go through the colour
// matrix alone. Gamma, shadows and highlights need the colour-transform program: the first paint
// that needs it starts loading it and the board repaints once it is there; until then, and for
// good if it fails to load, the picture is drawn through the matrix.
class TransformablePreLoadedImageComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  TransformablePreLoadedImageComponent(QImage image, std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors)
      : image_(std::make_shared<const QImage>(std::move(image))), colors_(std::move(colors)) {}

  const QImage& image() const { return *image_; }
  double layer() const override { return -50; }
  QRectF rectForViewportComputation() const override { return QRectF(0, 0, image_->width(), image_->height()); }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

 protected:
  bool sameFields(const BoardComponent& other) const override;

 private:
  void requestProgram(const QWidget* view) const;

  std::shared_ptr<const QImage> image_;
  std::shared_ptr<ostrel_common::ImageColorTransformationCubit> colors_;
  AdjustedImagePicture picture_;
  mutable bool programRequested_ = false;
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
