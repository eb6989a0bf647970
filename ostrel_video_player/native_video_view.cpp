#include "ostrel_video_player/native_video_view.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_video_player/mpv_video_player_engine.h"

namespace ostrel_video_player {

namespace {

void* procAddress(void*, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

NativeVideoView::NativeVideoView(MpvVideoPlayerEngine* engine, QWidget* parent)
    : QOpenGLWidget(parent), engine_(engine) {}

NativeVideoView::~NativeVideoView() { release(); }

void NativeVideoView::release() {
  if (!render_) return;
  makeCurrent();
  mpv_render_context_set_update_callback(render_, nullptr, nullptr);
  mpv_render_context_free(render_);
  render_ = nullptr;
  doneCurrent();
}

void NativeVideoView::initializeGL() {
  if (!engine_ || render_) return;
  mpv_opengl_init_params gl{procAddress, nullptr};
  int advanced = 1;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                               {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                               {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&render_, engine_->handle(), params) < 0) {
    render_ = nullptr;
    ostrel_telemetry::debugPrint("The video output could not be created");
    // Opening goes ahead and fails with a player error the view can show.
    Q_EMIT outputReady();
    return;
  }
  // libmpv asks for a repaint from its own thread.
  mpv_render_context_set_update_callback(
      render_,
      [](void* data) {
        auto* view = static_cast<NativeVideoView*>(data);
        QMetaObject::invokeMethod(view, qOverload<>(&QWidget::update), Qt::QueuedConnection);
      },
      this);
  engine_->attachRenderOutput();
  Q_EMIT outputReady();
}

void NativeVideoView::paintGL() {
  if (!render_) {
    context()->functions()->glClearColor(0, 0, 0, 1);
    context()->functions()->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) {
    // Nothing new: draw the last frame again.
  }
  const qreal dpr = devicePixelRatioF();
  mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * dpr),
                     static_cast<int>(height() * dpr), 0};
  int flip = 1;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                               {MPV_RENDER_PARAM_FLIP_Y, &flip},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv_render_context_render(render_, params);
  ++framesDrawn_;
}

}  // namespace ostrel_video_player
