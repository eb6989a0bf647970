#pragma once
// Shows one decoded video frame (a GPU texture) in a box of the frame's size, scaled into the
// widget by a fit and centred. The texture must come from a context shared with this widget's
// (the application sets Qt::AA_ShareOpenGLContexts).
#include <QOpenGLFunctions>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QRectF>
#include <memory>

#include "mcap_video_decode/src/video_frame_decoder.h"

namespace mcap_video_decode {

enum class BoxFit { contain, cover, fill };
// none samples the nearest texel; every other quality filters linearly.
enum class FilterQuality { none, low, medium, high };

// Where a frame of `frame` size lands in `box` under `fit`, centred.
QRectF fittedRect(QSizeF frame, QSizeF box, BoxFit fit);

class VideoFrameView : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  explicit VideoFrameView(std::shared_ptr<TextureVideoFrame> frame, BoxFit fit = BoxFit::contain,
                          FilterQuality quality = FilterQuality::low, QWidget* parent = nullptr);
  ~VideoFrameView() override;

  void setFrame(std::shared_ptr<TextureVideoFrame> frame);
  const std::shared_ptr<TextureVideoFrame>& frame() const { return frame_; }
  BoxFit fit() const { return fit_; }
  FilterQuality filterQuality() const { return quality_; }
  // The frame's rectangle in widget coordinates; empty without a frame.
  QRectF frameRect() const;
  QSize sizeHint() const override;

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  std::shared_ptr<TextureVideoFrame> frame_;
  BoxFit fit_;
  FilterQuality quality_;
  QOpenGLTextureBlitter blitter_;
};

}  // namespace mcap_video_decode
