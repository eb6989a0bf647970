#include "annotation_editor/src/shared_gpu_canvas/shared_gpu_canvas_view.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/async/detached.h"

namespace annotation_editor::shared_gpu_canvas {

namespace {
bool isOriginEmpty(const QRectF& r) { return r == QRectF(); }
}  // namespace

// ---- controller ----

QCoro::Task<BackendType> SharedCanvasController::selectBackend(BackendPreference preference) {
  if (preference == BackendPreference::forceWebGL) co_return BackendType::webgl;
  auto check = isWebGPUSupported();
  const bool supported = co_await std::move(check);
  if (preference == BackendPreference::forceWebGPU && !supported) {
    throw UnsupportedOperationError("WebGPU is not supported in this browser");
  }
  co_return supported ? BackendType::webgpu : BackendType::webgl;
}

QCoro::Task<std::unique_ptr<SharedCanvasController>> SharedCanvasController::create(int width, int height,
                                                                                   BackendPreference preference,
                                                                                   std::function<void()> requestRender,
                                                                                   double devicePixelRatio) {
  auto selection = selectBackend(preference);
  const BackendType type = co_await std::move(selection);
  auto creation = createBackend(type, std::move(requestRender));
  std::unique_ptr<RenderingBackend> backend = co_await std::move(creation);
  std::exception_ptr failure;
  try {
    auto init = backend->initialize(width, height, devicePixelRatio);
    co_await std::move(init);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    backend->dispose();
    std::rethrow_exception(failure);
  }
  auto controller = std::make_unique<SharedCanvasController>(std::move(backend), type);
  co_return controller;
}

SharedCanvasController::~SharedCanvasController() { dispose(); }

void SharedCanvasController::renderFrame() {
  std::vector<ViewportClient*> drawn;
  for (auto* client : clients_) {
    const QRect v = client->viewport();
    if (v.width() >= 1 && v.height() >= 1) drawn.push_back(client);
  }
  std::stable_sort(drawn.begin(), drawn.end(), [](auto* a, auto* b) { return a->drawOrder() < b->drawOrder(); });
  backend_->renderClients(drawn);
}

void SharedCanvasController::unregisterClient(ViewportClient* client) {
  if (!client) return;
  backend_->clientRemoved(*client);
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void SharedCanvasController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  backend_->dispose();
}

// ---- draw-above registry ----

void TopLayerEntry::updateRect(const QRectF& rect, QSizeF size, double scale) {
  const bool resized = size != size_ || scale != scale_;
  rect_ = rect;
  size_ = size;
  scale_ = scale;
  if (resized) {
    changes_.set(changes_.value() + 1);
  } else {
    moves_.set(moves_.value() + 1);
  }
}

void TopLayerEntry::updateChild(QWidget* child) {
  child_ = child;
  changes_.set(changes_.value() + 1);
}

platform::Subscription TopLayerEntry::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

platform::Subscription TopLayerEntry::listenMoves(std::function<void()> onMove) const {
  return moves_.listen([onMove = std::move(onMove)](int) { onMove(); });
}

void TopLayerRegistry::add(std::shared_ptr<TopLayerEntry> entry) {
  if (disposed_ || !entry) return;
  entries_.push_back(std::move(entry));
  changes_.set(changes_.value() + 1);
}

void TopLayerRegistry::remove(std::uintptr_t id) {
  if (disposed_) return;
  const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id() == id; });
  if (it == entries_.end()) return;
  entries_.erase(it);
  changes_.set(changes_.value() + 1);
}

void TopLayerRegistry::dispose() {
  disposed_ = true;
  entries_.clear();
}

platform::Subscription TopLayerRegistry::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

// ---- canvas view ----

// Shows the backend's texture over the content; the pointer goes through to the content.
class SharedGpuCanvasView::Texture final : public QWidget {
 public:
  explicit Texture(SharedGpuCanvasView* canvas) : QWidget(canvas), canvas_(canvas) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!canvas_->controller_) return;
    if (const QImage* frame = canvas_->controller_->backend().frame()) {
      QPainter p(this);
      p.drawImage(rect(), *frame);
    }
  }

 private:
  SharedGpuCanvasView* canvas_;
};

struct SharedGpuCanvasView::TopEntry {
  std::shared_ptr<TopLayerEntry> entry;
  QPointer<QWidget> container;
  platform::Subscription changes;
  platform::Subscription moves;
};

SharedGpuCanvasView::SharedGpuCanvasView(BackendPreference preference, QWidget* child,
                                         OnControllerReady onControllerReady, QWidget* parent)
    : QWidget(parent),
      preference_(preference),
      child_(child ? child : new QWidget),
      onControllerReady_(std::move(onControllerReady)),
      topLayer_(std::make_unique<TopLayerRegistry>()) {
  child_->setParent(this);
  // The content's viewports need the controller: the content waits for it.
  child_->hide();
  texture_ = new Texture(this);
  texture_->hide();
  progress_ = new ostrel_ui_kit::UIKitLoadingIndicator(32, std::nullopt, 4, std::nullopt, this);
  topLayerSubscription_ = topLayer_->listen([this] { rebuildTopLayer(); });
}

SharedGpuCanvasView::~SharedGpuCanvasView() {
  topLayerSubscription_.cancel();
  topEntries_.clear();
  // Disposed first: views inside the content leave it without deferred steps.
  topLayer_->dispose();
  delete child_;
  child_ = nullptr;
  if (controller_) controller_->dispose();
  controller_.reset();
}

SharedGpuCanvasView* SharedGpuCanvasView::canvasOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* canvas = dynamic_cast<const SharedGpuCanvasView*>(w)) return const_cast<SharedGpuCanvasView*>(canvas);
  }
  return nullptr;
}

std::function<void()> SharedGpuCanvasView::requestRenderOfOrNull(const QWidget* widget) {
  auto* canvas = canvasOf(widget);
  if (!canvas) return nullptr;
  QPointer<SharedGpuCanvasView> guarded(canvas);
  return [guarded] {
    if (guarded) guarded->scheduleRender();
  };
}

SharedCanvasController* SharedGpuCanvasView::controllerOfOrNull(const QWidget* widget) {
  auto* canvas = canvasOf(widget);
  return canvas ? canvas->controller_.get() : nullptr;
}

std::optional<QRectF> SharedGpuCanvasView::canvasRectOfOrNull(const QWidget* widget) {
  auto* canvas = canvasOf(widget);
  return canvas ? std::optional<QRectF>(canvas->canvasRect_) : std::nullopt;
}

TopLayerRegistry* SharedGpuCanvasView::topLayerRegistryOf(const QWidget* widget) {
  auto* canvas = canvasOf(widget);
  return canvas ? canvas->topLayer_.get() : nullptr;
}

void SharedGpuCanvasView::handleRectChanged(const QRectF& rect) {
  if (rect == canvasRect_) return;
  const QRectF old = canvasRect_;
  canvasRect_ = rect;
  if (!initializationStarted_) {
    auto task = initializeCanvas(rect);
    platform::runDetached(std::move(task));
    return;
  }
  if (!initialized_ || !controller_) return;
  const double ratio = devicePixelRatioF();
  const int w = static_cast<int>(rect.width() * ratio);
  const int h = static_cast<int>(rect.height() * ratio);
  if (w == physicalWidth_ && h == physicalHeight_) {
    // A pure move draws nothing new.
    if (rect.width() == old.width() && rect.height() == old.height()) return;
  } else {
    physicalWidth_ = w;
    physicalHeight_ = h;
    controller_->backend().resize(w, h);
  }
  scheduleRender();
}

QCoro::Task<> SharedGpuCanvasView::initializeCanvas(QRectF rect) {
  initializationStarted_ = true;
  const auto alive = alive_.token();
  try {
    const double ratio = devicePixelRatioF();
    canvasRect_ = rect;
    physicalWidth_ = static_cast<int>(rect.width() * ratio);
    physicalHeight_ = static_cast<int>(rect.height() * ratio);
    auto creation = SharedCanvasController::create(physicalWidth_, physicalHeight_, preference_,
                                                   requestRenderOfOrNull(this), ratio);
    auto controller = co_await std::move(creation);
    if (!alive) {
      controller->dispose();
      co_return;
    }
    controller_ = std::move(controller);
    initialized_ = true;
    scheduleRender();
    if (onControllerReady_) onControllerReady_(*controller_, requestRenderOfOrNull(this), canvasRect_);
    progress_->hide();
    child_->show();
    texture_->show();
    texture_->raise();
    layoutChildren();
    for (auto* viewport : findChildren<QWidget*>()) {
      if (auto* v = dynamic_cast<SharedGpuViewportWidget*>(viewport)) v->bindToController();
    }
    rebuildTopLayer();
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrint(std::string("SharedGpuCanvasView initialization error: ") + error.what());
    ostrel_telemetry::debugPrint("Stack trace:\n");
    if (!alive) co_return;
    error_ = error.what();
    showError();
  } catch (...) {
    ostrel_telemetry::debugPrint("SharedGpuCanvasView initialization error: unknown");
    if (!alive) co_return;
    error_ = "Unknown error";
    showError();
  }
}

void SharedGpuCanvasView::showError() {
  progress_->hide();
  child_->hide();
  texture_->hide();
  errorView_ = new QWidget(this);
  auto* column = new QVBoxLayout(errorView_);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch(1);
  column->addWidget(new ostrel_ui_kit::OsIconView(ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF06A, ostrel_ui_kit::UIKitIconFamily::light),
                                                  48, ostrel_ui_kit::UIKitColor::getDanger1(this)),
                    0, Qt::AlignHCenter);
  column->addSpacing(16);
  QFont bold = ostrel_ui_kit::UIKitTheme::osBodyRegular().toFont();
  bold.setBold(true);
  auto* title = new QLabel(QStringLiteral("Canvas Initialization Error"));
  title->setFont(bold);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  column->addSpacing(8);
  auto* text = new QLabel(QString::fromStdString(error_.value_or("Unknown error")));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  column->addStretch(1);
  errorView_->setGeometry(rect());
  errorView_->show();
}

void SharedGpuCanvasView::scheduleRender() {
  if (!initialized_ || renderScheduled_) return;
  renderScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    renderScheduled_ = false;
    if (!initialized_ || !controller_) return;
    try {
      controller_->renderFrame();
      ++frames_;
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrint(std::string("Render error: ") + error.what());
    }
    texture_->update();
  });
}

void SharedGpuCanvasView::layoutChildren() {
  const QRect all = rect();
  child_->setGeometry(all);
  texture_->setGeometry(all);
  if (errorView_) errorView_->setGeometry(all);
  const QSize hint = progress_->sizeHint();
  progress_->setGeometry(QRect(all.center() - QPoint(hint.width() / 2, hint.height() / 2), hint));
}

void SharedGpuCanvasView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
  if (isVisible()) handleRectChanged(QRectF(mapToGlobal(QPointF(0, 0)), QSizeF(size())));
  for (auto& entry : topEntries_) {
    if (entry->container) placeLayerLinkedFollower(entry->container, entry->entry->child(),
                                                   QRectF(mapFromGlobal(entry->entry->rect().topLeft()), entry->entry->size()),
                                                   QRectF(rect()), entry->entry->size(), entry->entry->scale());
  }
}

bool SharedGpuCanvasView::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
    handleRectChanged(QRectF(mapToGlobal(QPointF(0, 0)), QSizeF(size())));
  }
  return QWidget::event(event);
}

void SharedGpuCanvasView::rebuildTopLayer() {
  std::vector<std::unique_ptr<TopEntry>> next;
  for (const auto& entry : topLayer_->entries()) {
    auto it = std::find_if(topEntries_.begin(), topEntries_.end(), [&](const auto& e) { return e && e->entry == entry; });
    if (it != topEntries_.end()) {
      next.push_back(std::move(*it));
      continue;
    }
    auto top = std::make_unique<TopEntry>();
    top->entry = entry;
    top->container = new QWidget(this);
    TopEntry* raw = top.get();
    const auto place = [this, raw] {
      if (!raw->container) return;
      const auto& e = *raw->entry;
      placeLayerLinkedFollower(raw->container, e.child(), QRectF(mapFromGlobal(e.rect().topLeft()), e.size()),
                               QRectF(rect()), e.size(), e.scale());
    };
    top->changes = entry->listen(place);
    top->moves = entry->listenMoves(place);
    next.push_back(std::move(top));
  }
  for (auto& old : topEntries_) {
    if (!old) continue;
    QWidget* child = old->entry->child();
    if (child && old->container && child->parentWidget() == old->container) {
      child->hide();
      if (QWidget* home = old->entry->home()) child->setParent(home);
    }
    delete old->container.data();
  }
  topEntries_ = std::move(next);
  for (auto& top : topEntries_) {
    const auto& e = *top->entry;
    placeLayerLinkedFollower(top->container, e.child(), QRectF(mapFromGlobal(e.rect().topLeft()), e.size()),
                             QRectF(rect()), e.size(), e.scale());
  }
}

// ---- viewports ----

SharedGpuViewportWidget::SharedGpuViewportWidget(std::shared_ptr<BaseViewportClient> client, QWidget* child,
                                                 std::string debugLabel, QWidget* parent)
    : QWidget(parent),
      client_(std::move(client)),
      child_(child ? child : new QWidget),
      debugLabel_("SharedGpuViewportWidget: " + debugLabel) {
  child_->setParent(this);
  bindToController();
}

SharedGpuViewportWidget::~SharedGpuViewportWidget() {
  if (registered_ && controller_ && SharedGpuCanvasView::controllerOfOrNull(this) == controller_) {
    controller_->unregisterClient(client_.get());
  }
}

void SharedGpuViewportWidget::bindToController() {
  auto* controller = SharedGpuCanvasView::controllerOfOrNull(this);
  auto requestRender = SharedGpuCanvasView::requestRenderOfOrNull(this);
  if (controller == controller_) return;
  if (controller_ && registered_) {
    controller_->unregisterClient(client_.get());
    registered_ = false;
  }
  controller_ = controller;
  requestRender_ = std::move(requestRender);
  if (controller_ && !registered_ && client_) {
    controller_->clients().push_back(client_.get());
    registered_ = true;
    applyRectToClient();
    if (requestRender_) requestRender_();
  }
}

void SharedGpuViewportWidget::setClient(std::shared_ptr<BaseViewportClient> client) {
  if (client == client_) return;
  if (registered_ && controller_) {
    controller_->unregisterClient(client_.get());
    client_ = std::move(client);
    controller_->clients().push_back(client_.get());
    applyRectToClient();
    if (requestRender_) requestRender_();
    return;
  }
  client_ = std::move(client);
}

void SharedGpuViewportWidget::onRectChanged() {
  const QRectF rect(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  if (rect == lastRect_) return;
  lastRect_ = rect;
  if (!registered_) return;
  applyRectToClient();
  if (requestRender_) requestRender_();
}

void SharedGpuViewportWidget::applyRectToClient() {
  if (isOriginEmpty(lastRect_) || !client_) return;
  const auto canvasRect = SharedGpuCanvasView::canvasRectOfOrNull(this);
  const QRectF relative = canvasRect && !isOriginEmpty(*canvasRect)
                              ? lastRect_.translated(-canvasRect->topLeft())
                              : QRectF(QPointF(0, 0), lastRect_.size());
  client_->updateViewportFromLogicalRect(relative, devicePixelRatioF());
}

bool SharedGpuViewportWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
      bindToController();
      onRectChanged();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      child_->setGeometry(rect());
      onRectChanged();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// ---- draw-above ----

DrawAboveSharedGpuCanvas::DrawAboveSharedGpuCanvas(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget) {
  child_->setParent(this);
  bindRegistry();
}

DrawAboveSharedGpuCanvas::~DrawAboveSharedGpuCanvas() {
  *alive_ = false;
  delete child_.data();
  if (entry_ && canvas_ && !canvas_->topLayer_->isDisposed()) {
    // Removed after the current event; a canvas gone by then is left alone.
    SharedGpuCanvasView* canvas = canvas_;
    const auto id = entry_->id();
    QTimer::singleShot(0, canvas, [canvas, id] {
      if (auto* registry = SharedGpuCanvasView::topLayerRegistryOf(canvas)) registry->remove(id);
    });
  }
}

QSize DrawAboveSharedGpuCanvas::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }

void DrawAboveSharedGpuCanvas::bindRegistry() {
  auto* registry = SharedGpuCanvasView::topLayerRegistryOf(this);
  if (registry == registry_) return;
  if (registry_ && entry_) registry_->remove(entry_->id());
  registry_ = registry;
  canvas_ = SharedGpuCanvasView::canvasOf(this);
  setAttribute(Qt::WA_TransparentForMouseEvents, registry_ != nullptr);
  if (!registry_) {
    if (child_) {
      child_->setParent(this);
      child_->setGeometry(rect());
      child_->show();
    }
    return;
  }
  if (entry_) {
    registry_->add(entry_);
  } else if (child_) {
    child_->hide();
  }
  queueMeasure();
}

void DrawAboveSharedGpuCanvas::queueMeasure() {
  if (!registry_ || measureQueued_) return;
  measureQueued_ = true;
  auto alive = alive_;
  QTimer::singleShot(0, this, [this, alive] {
    if (!*alive) return;
    measureQueued_ = false;
    measure();
  });
}

void DrawAboveSharedGpuCanvas::measure() {
  if (!registry_) return;
  const QRectF rect(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  const double scale = width() > 0 ? rect.width() / width() : 1.0;
  if (entry_) {
    entry_->updateRect(rect, rect.size(), scale);
    return;
  }
  entry_ = std::make_shared<TopLayerEntry>(reinterpret_cast<std::uintptr_t>(this), child_, rect, rect.size(), scale);
  entry_->setHome(this);
  registry_->add(entry_);
}

bool DrawAboveSharedGpuCanvas::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
      bindRegistry();
      queueMeasure();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      if (!registry_ && child_ && child_->parentWidget() == this) child_->setGeometry(rect());
      queueMeasure();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

}  // namespace annotation_editor::shared_gpu_canvas
