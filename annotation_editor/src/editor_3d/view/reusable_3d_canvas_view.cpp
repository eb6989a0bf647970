#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLExtraFunctions>
#include <QOffscreenSurface>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimer>
#include <QResizeEvent>
#include <QSurfaceFormat>

#include <cmath>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"
#include "platform/scene3d/gl_renderer.h"

namespace annotation_editor {

// The displayed texture: shows the offscreen target the frames are drawn into. It lies over the
// content and lets the pointer through to it.
class Reusable3dCanvasSurface final : public QOpenGLWidget, public Reusable3dCanvasGlBridge {
 public:
  explicit Reusable3dCanvasSurface(Reusable3dCanvasView* view) : QOpenGLWidget(view), view_(view) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    setFormat(format);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
  }

  void activate() override { makeCurrent(); }
  QCoro::Task<> present() override {
    update();
    co_return;
  }

 protected:
  void initializeGL() override { view_->initializeGpu(); }
  void resizeGL(int w, int h) override { view_->applySize(w, h); }
  void paintGL() override {
    auto* f = context() ? context()->extraFunctions() : nullptr;
    if (!f) return;
    f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    f->glDisable(GL_SCISSOR_TEST);
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT);
    auto* target = view_->renderTarget_.get();
    if (!target) return;
    auto* fbo = target->framebuffer();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo->handle());
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    const QSize out = size() * devicePixelRatioF();
    f->glBlitFramebuffer(0, 0, fbo->width(), fbo->height(), 0, 0, out.width(), out.height(), GL_COLOR_BUFFER_BIT,
                         GL_LINEAR);
    f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
  }

 private:
  Reusable3dCanvasView* view_;
};

// Offscreen drawing shown as an image: read back after each frame and painted like any widget.
class Reusable3dCanvasImageSurface final : public QWidget, public Reusable3dCanvasGlBridge {
 public:
  explicit Reusable3dCanvasImageSurface(Reusable3dCanvasView* view) : QWidget(view), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ~Reusable3dCanvasImageSurface() override {
    if (context_.isValid()) context_.doneCurrent();
  }

  // False when the display offers no GL 3.3 core context.
  bool create() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    context_.setFormat(format);
    if (!context_.create()) return false;
    offscreen_.setFormat(context_.format());
    offscreen_.create();
    return offscreen_.isValid() && context_.makeCurrent(&offscreen_);
  }
  void activate() override { context_.makeCurrent(&offscreen_); }
  void done() { context_.doneCurrent(); }
  QCoro::Task<> present() override {
    if (auto* target = view_->renderTarget_.get()) {
      frame_ = target->framebuffer()->toImage();
      frame_.setDevicePixelRatio(devicePixelRatioF());
    }
    update();
    co_return;
  }
  const QImage& frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (frame_.isNull()) return;
    QPainter p(this);
    p.drawImage(rect(), frame_);
  }

 private:
  Reusable3dCanvasView* view_;
  QOpenGLContext context_;
  QOffscreenSurface offscreen_;
  QImage frame_;
};

Reusable3dCanvasView::Reusable3dCanvasView(QWidget* child, MissingContentWatermarkIdentityPolicy policy, QWidget* parent,
                                           ReadyToUseReusable3dCanvasDependencies dependencies)
    : QWidget(parent),
      child_(child ? child : new QWidget),
      policy_(policy),
      dependencies_(std::move(dependencies)),
      surface_(nullptr) {
  child_->setParent(this);
  // Platforms without windowed GL (the offscreen one of tests and screenshots) crash when a GL
  // widget is shown: there the canvas draws offscreen when asked to, else it stays initializing
  // and shows its content without 3D.
  const QString platform = QGuiApplication::platformName();
  if (!offscreenRenderingEnabled() && platform != "offscreen" && platform != "minimal") {
    surface_ = new Reusable3dCanvasSurface(this);
    surface_->raise();
    bridge_ = surface_;
  } else if (offscreenRenderingEnabled()) {
    imageSurface_ = new Reusable3dCanvasImageSurface(this);
    imageSurface_->raise();
    // Initialised once the content is in place, like a GL widget on its first show.
    QTimer::singleShot(0, this, [this] {
      if (!imageSurface_ || initDone_ || initFailed_) return;
      if (!imageSurface_->create()) {
        delete imageSurface_;
        imageSurface_ = nullptr;
        return;
      }
      bridge_ = imageSurface_;
      initializeGpu();
      // The first frame needs the canvas's size in device pixels.
      applySize(static_cast<int>(width() * devicePixelRatioF()), static_cast<int>(height() * devicePixelRatioF()));
    });
  }
  topLayer_ = std::make_unique<Reusable3dCanvasTopLayer>(this);
}

Reusable3dCanvasView::~Reusable3dCanvasView() {
  // The content's views unregister their clients from the notifier, so they go while it exists.
  // The top layer goes first: views inside the content leave it without deferred steps.
  topLayer_.reset();
  delete child_;
  child_ = nullptr;
  if (auto* ready = notifier_.ready()) {
    if (initDone_ && bridge_) bridge_->activate();
    ready->dispose();
  }
  notifier_.set(std::make_shared<InitializingReusable3dCanvasControllerState>(notifier_.value()->sharedClients()));
  releaseGpuResources();
}

Reusable3dCanvasControllerStateNotifier* Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(
    const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* canvas = dynamic_cast<const Reusable3dCanvasView*>(w))
      return &const_cast<Reusable3dCanvasView*>(canvas)->notifier_;
  }
  return nullptr;
}

bool& Reusable3dCanvasView::offscreenRenderingEnabled() {
  static bool enabled = false;
  return enabled;
}

Reusable3dCanvasView* Reusable3dCanvasView::canvasOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* canvas = dynamic_cast<const Reusable3dCanvasView*>(w)) return const_cast<Reusable3dCanvasView*>(canvas);
  }
  return nullptr;
}

TopLayerWidgetsRegistry* Reusable3dCanvasView::topLayerWidgetsRegistryOf(const QWidget* widget) {
  auto* canvas = canvasOf(widget);
  return canvas && canvas->topLayer_ ? &canvas->topLayer_->registry() : nullptr;
}

Reusable3dCanvasControllerStateNotifier& Reusable3dCanvasView::reusable3dCanvasControllerNotifierOf(const QWidget* widget) {
  auto* notifier = reusable3dCanvasControllerNotifierNullableOf(widget);
  if (!notifier) throw std::logic_error("No Reusable3dCanvasView above this widget");
  return *notifier;
}

void Reusable3dCanvasView::setMissingContentWatermarkIdentityPolicy(MissingContentWatermarkIdentityPolicy policy) {
  policy_ = policy;
  if (auto* ready = notifier_.ready()) ready->setMissingContentWatermarkIdentityPolicy(policy);
}

void Reusable3dCanvasView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_) child_->setGeometry(rect());
  if (surface_) surface_->setGeometry(rect());
  if (imageSurface_) {
    imageSurface_->setGeometry(rect());
    if (initDone_) {
      imageSurface_->activate();
      applySize(static_cast<int>(width() * devicePixelRatioF()), static_cast<int>(height() * devicePixelRatioF()));
    }
  }
}

QImage Reusable3dCanvasView::grabFrame() {
  if (surface_) return surface_->grabFramebuffer();
  return imageSurface_ ? imageSurface_->frame() : QImage();
}

void Reusable3dCanvasView::initializeGpu() {
  if (initFailed_ || initDone_) return;
  notifier_.beginProtectedCanvasTransition();
  try {
    const double ratio = devicePixelRatioF();
    renderer_ = std::make_unique<platform::scene3d::GlRenderer>();
    if (!renderer_->initialize()) throw std::runtime_error("the canvas has no OpenGL 3.3 core context");
    renderTarget_ = std::make_unique<platform::scene3d::RenderTarget>(
        std::max(1, static_cast<int>(width() * ratio)), std::max(1, static_cast<int>(height() * ratio)));
    appliedPixelRatio_ = ratio;
    const Reusable3dCanvasGpu gpu{renderer_.get(), renderTarget_.get(), bridge_, ratio};
    if (auto* ready = notifier_.ready()) {
      ready->setSize(width(), height());
      ready->setGpu(gpu);
      ready->setMissingContentWatermarkIdentityPolicy(policy_);
    } else {
      auto state = std::make_shared<ReadyToUseReusable3dCanvasControllerState>(
          notifier_.value()->sharedClients(), [this](QPointF p) { return convertToLocal(p); }, width(), height(),
          policy_, gpu, dependencies_);
      state->bindNotifier(&notifier_);
      notifier_.set(state);
    }
    initDone_ = true;
  } catch (const std::exception& error) {
    fail(error.what());
  }
  notifier_.endProtectedCanvasTransition();
}

void Reusable3dCanvasView::applySize(int deviceWidth, int deviceHeight) {
  if (initFailed_ || !initDone_) return;
  auto* ready = notifier_.ready();
  if (!ready) return;
  notifier_.beginProtectedCanvasTransition();
  try {
    const double ratio = devicePixelRatioF();
    appliedPixelRatio_ = ratio;
    // A resized canvas draws into a target of its new size so the frame fills the texture.
    renderTarget_ = std::make_unique<platform::scene3d::RenderTarget>(std::max(1, deviceWidth), std::max(1, deviceHeight));
    ready->setSize(deviceWidth / ratio, deviceHeight / ratio);
    ready->setGpu(Reusable3dCanvasGpu{renderer_.get(), renderTarget_.get(), bridge_, ratio});
  } catch (const std::exception& error) {
    fail(error.what());
  }
  notifier_.endProtectedCanvasTransition();
}

void Reusable3dCanvasView::fail(const std::string& what) {
  initFailed_ = true;
  if (auto* ready = notifier_.ready()) ready->dispose();
  // The canvas stays empty for good; its clients stay registered.
  notifier_.set(std::make_shared<InitializingReusable3dCanvasControllerState>(notifier_.value()->sharedClients()));
  while (notifier_.transitionDepth() > 1) notifier_.endProtectedCanvasTransition();
  try {
    releaseGpuResources();
  } catch (...) {
  }
  ostrel_telemetry::debugPrint("reusable 3D canvas: " + what);
}

void Reusable3dCanvasView::releaseGpuResources() {
  if (gpuResourcesReleased_) return;
  gpuResourcesReleased_ = true;
  if (!bridge_ || (!renderer_ && !renderTarget_)) return;
  bridge_->activate();
  if (renderer_) renderer_->releaseResources();
  renderer_.reset();
  renderTarget_.reset();
  if (surface_) surface_->doneCurrent();
  if (imageSurface_) imageSurface_->done();
}

}  // namespace annotation_editor
