#include "varnook/common/views/network_image_view.h"

#include <QPainter>

#include "platform/async/detached.h"
#include "varnook/common/utils/network_image_loader.h"
#include "varnook/common/views/page_status_views.h"

namespace varnook::common {

NetworkImageView::NetworkImageView(std::shared_ptr<NetworkImageLoader> loader, QString url, QWidget* parent,
                                   std::function<QWidget*(QWidget*)> errorBuilder)
    : QWidget(parent), errorBuilder_(std::move(errorBuilder)) {
  if (!loader || url.isEmpty()) {
    showFailure();
    return;
  }
  platform::runDetached([this, loader, url, alive = alive_.token()]() -> QCoro::Task<> {
    QImage image;
    bool ok = true;
    try {
      auto task = loader->loadImage(url);
      image = co_await std::move(task);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!alive) co_return;
    if (!ok || image.isNull()) {
      showFailure();
      co_return;
    }
    image_ = std::move(image);
    status_ = Status::loaded;
    update();
  });
}

void NetworkImageView::showFailure() {
  status_ = Status::failed;
  if (!error_) {
    error_ = errorBuilder_ ? errorBuilder_(this) : varnook::makeNetworkImageError(this, 24);
    if (!error_) return;
    error_->show();
  }
  error_->setGeometry(rect());
  update();
}

void NetworkImageView::resizeEvent(QResizeEvent*) {
  if (error_) error_->setGeometry(rect());
}

void NetworkImageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Cover the box, centred, cutting what lies outside.
  const QSizeF scaled = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                      scaled.height());
  p.setClipRect(rect());
  p.drawImage(target, image_);
}

}  // namespace varnook::common
