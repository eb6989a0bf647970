#pragma once
// The thumbnail of one item (image or video) with its annotations drawn over it: the whole
// image, or a square zoomed on a focus rectangle around one object.
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/models/mask/mask_annotation_data.h"
#include "platform/state/subscription.h"
#include "varnook/common/annotated_image/annotated_image_bloc.h"
#include "varnook/common/annotated_image/annotation_drawer.h"

namespace ostrel_common {
class CommonUser;
}

namespace varnook::common {

class ObjectMaskPayloadCache;

struct AnnotatedImageConfig {
  std::vector<AnnotationPtr> annotations;
  // Polygons (x, y, x, y, ...) outside which drawn polylines are left out.
  std::optional<std::vector<std::vector<double>>> cropPolygonMasks;
  std::vector<CropRangeConfig> cropRangeConfigs;
  std::function<void()> onTap;
  QString url;
  double annotationScale = 1;  // divides every stroke width
  std::optional<AnnotationColorMode> colorMode;
  std::optional<QRectF> focusRect;  // image pixels
  std::function<void()> onVideoDoubleTap;
  std::optional<QSizeF> originalImageSize;  // what the annotation coordinates refer to
  bool resizeLoadingIndicator = false;
  ThumbnailUrls thumbnailUrls;
  std::optional<QString> videoThumbnailUrl;
  std::optional<double> widgetSize;  // longest side in logical pixels, to choose a thumbnail
};

// The drawables of the annotations: all but classifications, coloured under the mode, with the
// labels of their accepted child classifications.
std::vector<ostrel_common::AnnotationDataWithColorAndChildLabels> annotatedImageDrawables(
    const std::vector<AnnotationPtr>& annotations, std::optional<AnnotationColorMode> colorMode);

// The zoom and the offset that put `focus` in the middle of a W × H area with a tenth of the
// shorter side free on each side.
struct FocusTransform {
  double zoom = 1;
  double dx = 0, dy = 0;
};
FocusTransform annotatedImageFocusTransform(double width, double height, const QRectF& focus);

class AnnotatedImage : public QWidget {
 public:
  struct Services {
    std::shared_ptr<NetworkImageLoader> images;
    std::shared_ptr<const ostrel_common::CommonUser> user;
    ObjectMaskPayloadCache* masks = nullptr;  // the shared cache when null
  };
  AnnotatedImage(AnnotatedImageConfig config, Services services, QWidget* parent = nullptr);
  ~AnnotatedImage() override;
  // A new configuration: drawables again when the annotations or the colour mode changed, a
  // new choice of thumbnail when the size changed.
  void setConfig(AnnotatedImageConfig config);
  const AnnotatedImageState& state() const { return bloc_->state(); }
  AnnotatedImageBloc& bloc() { return *bloc_; }
  const std::vector<ostrel_common::AnnotationDataWithColorAndChildLabels>& drawables() const { return drawables_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void syncDrawables();
  void showState(const AnnotatedImageState& state);
  void paintWhole(QPainter& p, const QImage& image);
  void paintCentred(QPainter& p, const QImage& image, const QRectF& focus);
  void drawAnnotations(QPainter& p, double strokeWidth);
  QSizeF boxSize() const;

  AnnotatedImageConfig config_;
  Services services_;
  std::unique_ptr<AnnotatedImageBloc> bloc_;
  platform::Subscription subscription_;
  std::vector<ostrel_common::AnnotationDataWithColorAndChildLabels> drawables_;
  QPointer<QWidget> child_;
  int syncGeneration_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varnook::common
