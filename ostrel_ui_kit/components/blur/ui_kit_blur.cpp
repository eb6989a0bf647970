#include "ostrel_ui_kit/components/blur/ui_kit_blur.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "ostrel_ui_kit/components/common/os_motion.h"

namespace ostrel_ui_kit {
namespace {

// One horizontal box pass of radius r over premultiplied ARGB rows, written transposed so the
// next call blurs the other axis.
QImage boxPassTransposed(const QImage& src, int r) {
  const int w = src.width(), h = src.height();
  QImage dst(h, w, QImage::Format_ARGB32_Premultiplied);
  const int span = 2 * r + 1;
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    long sum[4] = {0, 0, 0, 0};
    auto add = [&](QRgb c, int sign) {
      sum[0] += sign * qAlpha(c);
      sum[1] += sign * qRed(c);
      sum[2] += sign * qGreen(c);
      sum[3] += sign * qBlue(c);
    };
    for (int i = -r; i <= r; ++i) add(row[std::clamp(i, 0, w - 1)], 1);
    for (int x = 0; x < w; ++x) {
      QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(x));
      out[y] = qRgba(int(sum[1] / span), int(sum[2] / span), int(sum[3] / span), int(sum[0] / span));
      add(row[std::clamp(x - r, 0, w - 1)], -1);
      add(row[std::clamp(x + r + 1, 0, w - 1)], 1);
    }
  }
  return dst;
}

}  // namespace

QImage osBlurImage(const QImage& image, double sigma) {
  if (sigma <= 0 || image.isNull()) return image;
  // Three box passes of this radius approximate a Gaussian of `sigma`.
  const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1) / 2.0 - 0.5)));
  QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int pass = 0; pass < 3; ++pass) img = boxPassTransposed(boxPassTransposed(img, r), r);
  img.setDevicePixelRatio(image.devicePixelRatio());
  return img;
}

UIKitBlur::UIKitBlur(QWidget* child, double sigma, double cornerRadius, QWidget* parent)
    : QWidget(parent), child_(child), sigma_(sigma), radius_(cornerRadius) {
  if (child_) child_->setParent(this);
}

void UIKitBlur::resizeEvent(QResizeEvent*) {
  if (!child_) return;
  child_->setGeometry(rect());
  if (blurs() && radius_ > 0) {
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    child_->setMask(QRegion(clip.toFillPolygon().toPolygon()));
  } else {
    child_->clearMask();
  }
}

QImage osBackdrop(const QWidget* widget, double sigma) {
  QWidget* parent = widget->parentWidget();
  if (sigma <= 0 || !parent || widget->width() <= 0 || widget->height() <= 0) return {};
  QImage behind(widget->size(), QImage::Format_ARGB32_Premultiplied);
  behind.fill(0);
  {
    QPainter p(&behind);
    parent->render(&p, QPoint(), QRegion(widget->geometry()), QWidget::DrawWindowBackground);
    // The siblings beneath this one, in stacking order.
    for (QObject* o : parent->children()) {
      if (o == widget) break;
      auto* sibling = qobject_cast<QWidget*>(o);
      if (!sibling || !sibling->isVisible() || sibling->isWindow() || !sibling->geometry().intersects(widget->geometry())) {
        continue;
      }
      sibling->render(&p, sibling->pos() - widget->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
  }
  return osBlurImage(behind, sigma);
}

QImage UIKitBlur::backdrop() const { return blurs() ? osBackdrop(this, sigma_) : QImage(); }

void UIKitBlur::paintEvent(QPaintEvent*) {
  if (!blurs()) return;  // no clip, no filter
  const QImage image = backdrop();
  if (image.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), radius_, radius_);
  p.setClipPath(clip);
  p.drawImage(QPoint(0, 0), image);
}

OsResponsiveBuilder::OsResponsiveBuilder(Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {}

void OsResponsiveBuilder::resizeEvent(QResizeEvent*) {
  const double w = osResponsiveWidth(width(), window() ? window()->width() : width());
  const OsWindowClass next = osWindowClass(w);
  if (!built_ || next != class_) {
    class_ = next;
    rebuild();
  }
  if (content_) content_->setGeometry(rect());
}

void OsResponsiveBuilder::rebuild() {
  built_ = true;
  delete content_.data();
  QWidget* built = nullptr;
  osCallSafely([&] { built = builder_ ? builder_(this, class_) : nullptr; });
  content_ = built;
  if (content_) {
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
  }
}

}  // namespace ostrel_ui_kit
