#include "mcap_video_decode/src/video_frame_view.h"

#include <algorithm>

namespace mcap_video_decode {

QRectF fittedRect(QSizeF frame, QSizeF box, BoxFit fit) {
  if (frame.width() <= 0 || frame.height() <= 0 || box.width() <= 0 || box.height() <= 0) return {};
  QSizeF size;
  switch (fit) {
    case BoxFit::fill:
      size = box;
      break;
    case BoxFit::contain: {
      const double scale = std::min(box.width() / frame.width(), box.height() / frame.height());
      size = frame * scale;
      break;
    }
    case BoxFit::cover: {
      const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
      size = frame * scale;
      break;
    }
  }
  return QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
}

VideoFrameView::VideoFrameView(std::shared_ptr<TextureVideoFrame> frame, BoxFit fit, FilterQuality quality,
                               QWidget* parent)
    : QOpenGLWidget(parent), frame_(std::move(frame)), fit_(fit), quality_(quality) {}

VideoFrameView::~VideoFrameView() {
  if (blitter_.isCreated()) {
    makeCurrent();
    blitter_.destroy();
    doneCurrent();
  }
}

void VideoFrameView::setFrame(std::shared_ptr<TextureVideoFrame> frame) {
  frame_ = std::move(frame);
  updateGeometry();
  update();
}

QRectF VideoFrameView::frameRect() const {
  if (!frame_) return {};
  return fittedRect(QSizeF(frame_->width(), frame_->height()), QSizeF(size()), fit_);
}

QSize VideoFrameView::sizeHint() const {
  return frame_ ? QSize(frame_->width(), frame_->height()) : QOpenGLWidget::sizeHint();
}

void VideoFrameView::initializeGL() {
  initializeOpenGLFunctions();
  blitter_.create();
}

void VideoFrameView::paintGL() {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  const QRectF target = frameRect();
  if (!frame_ || target.isEmpty() || !blitter_.isCreated()) return;
  const GLint filter = quality_ == FilterQuality::none ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, frame_->textureId());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindTexture(GL_TEXTURE_2D, 0);
  const qreal ratio = devicePixelRatioF();
  const QRect viewport(QPoint(0, 0), size() * ratio);
  const QRectF scaled(target.topLeft() * ratio, target.size() * ratio);
  blitter_.bind();
  blitter_.blit(frame_->textureId(), QOpenGLTextureBlitter::targetTransform(scaled, viewport),
                QOpenGLTextureBlitter::OriginTopLeft);
  blitter_.release();
}

}  // namespace mcap_video_decode
