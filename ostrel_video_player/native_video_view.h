#pragma once
// Draws a libmpv player's frames through mpv's OpenGL render interface into this widget.
#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;

namespace ostrel_video_player {

class MpvVideoPlayerEngine;

class NativeVideoView : public QOpenGLWidget {
  Q_OBJECT
 public:
  // Attaches itself as the engine's video output; the engine must outlive the view or be
  // detached with release() first.
  explicit NativeVideoView(MpvVideoPlayerEngine* engine, QWidget* parent = nullptr);
  ~NativeVideoView() override;
  // Frees the render context; the view draws black afterwards.
  void release();
  int framesDrawn() const { return framesDrawn_; }
  bool hasOutput() const { return render_ != nullptr; }

 Q_SIGNALS:
  // The render context exists and the engine's video track is on: media may be opened.
  void outputReady();

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  MpvVideoPlayerEngine* engine_;
  mpv_render_context* render_ = nullptr;
  int framesDrawn_ = 0;
};

}  // namespace ostrel_video_player
