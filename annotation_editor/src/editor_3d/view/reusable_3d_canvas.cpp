#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_protected_surface.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_watermark.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "platform/scene3d/gl_renderer.h"

namespace annotation_editor {

namespace {

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

// Logical GL-space pixels to device pixels; edges are rounded so neighbouring rectangles still meet.
QRect toDevice(const QRectF& rect, double ratio) {
  const int x0 = static_cast<int>(std::lround(rect.left() * ratio));
  const int y0 = static_cast<int>(std::lround(rect.top() * ratio));
  const int x1 = static_cast<int>(std::lround(rect.right() * ratio));
  const int y1 = static_cast<int>(std::lround(rect.bottom() * ratio));
  return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace

QRectF localToGl(const QRectF& local, double canvasHeight) {
  return QRectF(local.left(), canvasHeight - (local.top() + local.height()), local.width(), local.height());
}

bool isEffectivelyOffstage(const QWidget* widget) {
  for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
    if (w->isHidden()) return true;
  }
  return false;
}

ReusableCanvasClientWindowClipMarkerView::ReusableCanvasClientWindowClipMarkerView(QWidget* child, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child) layout->addWidget(child);
}

const ReusableCanvasClientWindowClipMarkerView* ReusableCanvasClientWindowClipMarkerView::nearest(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* marker = dynamic_cast<const ReusableCanvasClientWindowClipMarkerView*>(w)) return marker;
  }
  return nullptr;
}

std::optional<QRectF> ReusableCanvasClientWindowClipMarkerView::computeWindowLimits() const {
  std::optional<QRectF> limits;
  for (const QWidget* w = this; w; w = w->parentWidget()) {
    if (!dynamic_cast<const ReusableCanvasClientWindowClipMarkerView*>(w)) continue;
    const QRectF global(QPointF(w->mapToGlobal(QPointF(0, 0))), QSizeF(w->size()));
    if (!limits) {
      limits = global;
      continue;
    }
    const QRectF overlap = limits->intersected(global);
    if (overlap.isEmpty()) return std::nullopt;
    limits = overlap;
  }
  return limits;
}

QRectF globalRectToLocal(const std::function<QPointF(QPointF)>& convertToLocal, const QRectF& global) {
  const QPointF topLeft = convertToLocal(global.topLeft());
  const QPointF bottomRight = convertToLocal(global.bottomRight());
  double width = bottomRight.x() - topLeft.x();
  double height = bottomRight.y() - topLeft.y();
  if (!(std::abs(width - global.width()) > 1e-6)) width = global.width();
  if (!(std::abs(height - global.height()) > 1e-6)) height = global.height();
  return QRectF(topLeft.x(), topLeft.y(), width, height);
}

void renderProtectedGpuFrame(const Reusable3dCanvasClients& clients, const std::function<void()>& finish,
                             const std::function<void(const Reusable3dCanvasClient&)>& perClient) {
  try {
    for (const auto& client : clients) {
      if (client) perClient(*client);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---- controller states ----

Reusable3dCanvasControllerState::Reusable3dCanvasControllerState(std::shared_ptr<Reusable3dCanvasClients> clients)
    : clients_(clients ? std::move(clients) : std::make_shared<Reusable3dCanvasClients>()) {}

void Reusable3dCanvasControllerState::addClient(std::shared_ptr<Reusable3dCanvasClient> client) {
  addClients({std::move(client)});
}

void Reusable3dCanvasControllerState::addClients(const Reusable3dCanvasClients& clients) {
  for (const auto& client : clients) {
    if (client) clients_->push_back(client);
  }
  std::stable_sort(clients_->begin(), clients_->end(),
                   [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

void Reusable3dCanvasControllerState::removeClient(const std::shared_ptr<Reusable3dCanvasClient>& client) {
  removeClients({client});
}

void Reusable3dCanvasControllerState::removeClients(const Reusable3dCanvasClients& clients) {
  for (const auto& client : clients) {
    if (!client) continue;
    const auto it = std::find(clients_->begin(), clients_->end(), client);
    if (it != clients_->end()) clients_->erase(it);
  }
  onClientsRemoved();
}

ReadyToUseReusable3dCanvasControllerState::ReadyToUseReusable3dCanvasControllerState(
    std::shared_ptr<Reusable3dCanvasClients> clients, std::function<QPointF(QPointF)> convertToLocal, double width,
    double height, MissingContentWatermarkIdentityPolicy policy, Reusable3dCanvasGpu gpu,
    ReadyToUseReusable3dCanvasDependencies dependencies)
    : Reusable3dCanvasControllerState(std::move(clients)),
      convertToLocal_(convertToLocal ? std::move(convertToLocal) : [](QPointF p) { return p; }),
      width_(width),
      height_(height),
      policy_(policy),
      gpu_(gpu),
      deps_(std::move(dependencies)),
      timers_(deps_.timers ? *deps_.timers : platform::QtTimerService::instance()),
      registry_(deps_.registry ? *deps_.registry : ostrel_common::ContentWatermarkRegistry::instance()) {
  if (deps_.withWatermark) {
    GpuContentProtectionDependencies watermarkDeps;
    watermarkDeps.registry = &registry_;
    watermarkDeps.timers = &timers_;
    watermark_ = std::make_unique<Reusable3dCanvasWatermark>([this] { requestNextTickRender(); }, watermarkDeps);
  }
  // A new identity changes what every protected rectangle must show.
  identitySubscription_ = registry_.identity().listen([this](const auto&) { protectionEpochChanged(); });
  render();
}

ReadyToUseReusable3dCanvasControllerState::~ReadyToUseReusable3dCanvasControllerState() { dispose(); }

bool ReadyToUseReusable3dCanvasControllerState::blocked() const {
  return disposed_ || (boundNotifier_ && boundNotifier_->transitionDepth() > 0);
}

void ReadyToUseReusable3dCanvasControllerState::render() {
  if (blocked()) return;
  if (rendering_) {
    requestNextTickRender();
    return;
  }
  if (renderScheduled_) return;
  renderScheduled_ = true;
  microtask_ = timers_.singleShot(std::chrono::milliseconds(0), [this] {
    renderScheduled_ = false;
    if (blocked()) return;
    nextTickRenderRequested_ = false;
    startRenderContent();
  });
}

void ReadyToUseReusable3dCanvasControllerState::requestNextTickRender() {
  if (disposed_) return;
  nextTickRenderRequested_ = true;
  if (!ticker_.isActive()) ticker_ = timers_.singleShot(deps_.tickInterval, [this] { onTick(); });
}

void ReadyToUseReusable3dCanvasControllerState::onTick() {
  if (blocked() || !nextTickRenderRequested_) return;
  if (rendering_) {
    requestNextTickRender();
  } else {
    startRenderContent();
  }
}

void ReadyToUseReusable3dCanvasControllerState::onClientsRemoved() {
  if (disposed_) return;
  // Repaint without the removed clients once the current turn's removals are done.
  removalRenderTimer_ = timers_.singleShot(std::chrono::milliseconds(0), [this] { render(); });
}

void ReadyToUseReusable3dCanvasControllerState::setMissingContentWatermarkIdentityPolicy(
    MissingContentWatermarkIdentityPolicy policy) {
  if (policy == policy_) return;
  policy_ = policy;
  protectionEpochChanged();
}

void ReadyToUseReusable3dCanvasControllerState::protectionEpochChanged() {
  // What every protected rectangle must show changed: no region stays acknowledged.
  if (boundNotifier_ && !disposed_) boundNotifier_->invalidateAllProtectedFlutterRegionsForProtectionEpoch(false);
  render();
}

void ReadyToUseReusable3dCanvasControllerState::bindNotifier(Reusable3dCanvasControllerStateNotifier* notifier) {
  boundNotifier_ = notifier;
  protectionEpochChanged();
}

void ReadyToUseReusable3dCanvasControllerState::dispose() {
  if (disposed_) return;
  disposed_ = true;
  nextTickRenderRequested_ = false;
  removalRenderTimer_.cancel();
  microtask_.cancel();
  ticker_.cancel();
  identitySubscription_ = {};
  if (watermark_) {
    // The watermark's GL objects belong to the canvas context.
    if (gpu_.bridge) gpu_.bridge->activate();
    watermark_->dispose();
  }
}

void ReadyToUseReusable3dCanvasControllerState::startRenderContent() {
  auto task = renderContent();
  platform::runDetached(std::move(task));
}

QCoro::Task<> ReadyToUseReusable3dCanvasControllerState::renderContent() {
  if (blocked()) co_return;
  nextTickRenderRequested_ = false;
  rendering_ = true;
  const auto alive = alive_.token();
  auto* notifier = boundNotifier_;
  Reusable3dCanvasControllerStateNotifier::Snapshots snapshots;
  if (notifier) {
    snapshots = protectedFlutterRegionSnapshots(notifier->protectedFlutterRegions(), convertToLocal_, height_, width_);
  }
  regionRects_.clear();
  for (const auto& snapshot : snapshots) regionRects_.push_back(snapshot.scissor);
  bool presented = false;
  try {
    auto frame = deps_.frame ? deps_.frame() : renderContentBody();
    co_await std::move(frame);
    presented = true;
  } catch (const std::exception& error) {
    // A failed frame is dropped; the next request draws again.
    ostrel_telemetry::debugPrint(std::string("Reusable3dCanvas: frame failed: ") + error.what());
  } catch (...) {
    ostrel_telemetry::debugPrint("Reusable3dCanvas: frame failed");
  }
  if (!alive) co_return;
  if (notifier && !disposed_) {
    // Only a presented frame vouches for the rectangles it watermarked.
    if (presented) {
      notifier->commitPublishedProtectedFlutterRegions(snapshots);
    } else {
      notifier->clearAllProtectedFlutterRegionAcknowledgements();
    }
  }
  rendering_ = false;
  if (!disposed_ && nextTickRenderRequested_) requestNextTickRender();
}

QCoro::Task<> ReadyToUseReusable3dCanvasControllerState::renderContentBody() {
  auto* renderer = gpu_.renderer;
  if (!renderer) co_return;
  if (gpu_.bridge) gpu_.bridge->activate();
  if (gpu_.renderTarget) renderer->setRenderTarget(gpu_.renderTarget);
  const QRect whole = toDevice(QRectF(0, 0, width_, height_), gpu_.pixelRatio);
  renderer->setScissorTest(true);
  renderer->setViewport(whole.x(), whole.y(), whole.width(), whole.height());
  renderer->setScissor(whole.x(), whole.y(), whole.width(), whole.height());
  // Areas no client covers stay transparent so the content below shows through.
  renderer->setClearColor(platform::scene3d::Vec4(1, 1, 1, 0));
  renderer->clear(true, true);
  protectedGpuRects_.clear();
  // Walk a copy: a client's callback that changes the list must not invalidate the walk.
  const Reusable3dCanvasClients clients = this->clients();
  renderProtectedGpuFrame(
      clients, [this] { watermarkPass(); },
      [this](const Reusable3dCanvasClient& client) {
        try {
          renderClient(client);
        } catch (const std::exception& error) {
          ostrel_telemetry::debugPrint(std::string("Reusable3dCanvas: client skipped: ") + error.what());
        }
      });
  if (gpu_.bridge) {
    auto present = gpu_.bridge->present();
    co_await std::move(present);
  }
}

void ReadyToUseReusable3dCanvasControllerState::renderClient(const Reusable3dCanvasClient& client) {
  if (!client.visible || !client.cameraRenderingInfo || !client.cameraRenderingInfo->viewport) return;
  const QWidget* context = client.contextGetter ? client.contextGetter() : nullptr;
  if (!context || isEffectivelyOffstage(context)) return;
  const auto& viewport = *client.cameraRenderingInfo->viewport;
  const QRectF global = viewport.visibleRect.value_or(QRectF(viewport.left, viewport.top, viewport.width, viewport.height));
  const QRectF local = globalRectToLocal(convertToLocal_, global);
  if (!finitePositive(local.width()) || !finitePositive(local.height())) return;

  auto& renderer = *gpu_.renderer;
  const double ratio = gpu_.pixelRatio;
  const QRectF glViewport = localToGl(local, height_);
  const QRect deviceViewport = toDevice(glViewport, ratio);
  renderer.setScissorTest(true);
  renderer.setViewport(deviceViewport.x(), deviceViewport.y(), deviceViewport.width(), deviceViewport.height());

  QRectF glScissor = glViewport;
  if (const auto* marker = ReusableCanvasClientWindowClipMarkerView::nearest(context)) {
    const auto limits = marker->computeWindowLimits();
    if (!limits) return;
    glScissor = localToGl(globalRectToLocal(convertToLocal_, *limits), height_);
    protectedGpuRects_.push_back(glViewport.intersected(glScissor));
  } else {
    protectedGpuRects_.push_back(glViewport);
  }
  const QRect deviceScissor = toDevice(glScissor, ratio);
  renderer.setScissor(deviceScissor.x(), deviceScissor.y(), deviceScissor.width(), deviceScissor.height());

  if (client.beforeRender) client.beforeRender(renderer);
  auto* camera = client.cameraRenderingInfo->camera.get();
  if (client.customRender) {
    if (client.scene && camera) client.customRender(renderer, *client.scene, *camera);
  } else if (client.scene && camera) {
    renderer.render(*client.scene, *camera);
  }
}

void ReadyToUseReusable3dCanvasControllerState::watermarkPass() {
  if (!watermark_) return;
  if (policy_ == MissingContentWatermarkIdentityPolicy::notEnforced) return;
  if (!registry_.identity().value() && policy_ != MissingContentWatermarkIdentityPolicy::obscure) return;
  const QRectF canvas(0, 0, width_, height_);
  std::vector<QRectF> rects;
  for (const auto& rect : protectedGpuRects_) rects.push_back(rect.intersected(canvas));
  for (const auto& rect : regionRects_) rects.push_back(rect.intersected(canvas));
  std::vector<QRect> device;
  for (const auto& rect : nonOverlappingProtectedRects(rects)) {
    const QRect d = toDevice(rect, gpu_.pixelRatio);
    if (!d.isEmpty()) device.push_back(d);
  }
  const QRect whole = toDevice(canvas, gpu_.pixelRatio);
  watermark_->renderOnto(device, whole.height(), whole.width());
}

// ---- notifier ----

Reusable3dCanvasControllerStateNotifier::Reusable3dCanvasControllerStateNotifier()
    : ValueNotifier(std::make_shared<InitializingReusable3dCanvasControllerState>(
          std::make_shared<Reusable3dCanvasClients>())) {}

void Reusable3dCanvasControllerStateNotifier::beginProtectedCanvasTransition() {
  ++transitionDepth_;
  invalidateAll(false);
}

void Reusable3dCanvasControllerStateNotifier::endProtectedCanvasTransition() {
  if (transitionDepth_ == 0) return;
  if (--transitionDepth_ == 0) {
    invalidateAll(false);
    if (auto* state = ready()) state->render();
  }
}

void Reusable3dCanvasControllerStateNotifier::protectedFlutterRegionsChanged(bool requestRender) {
  if (!requestRender || transitionDepth_ > 0) return;
  if (auto* state = ready()) state->render();
}

void Reusable3dCanvasControllerStateNotifier::invalidateAll(bool requestRender) {
  const auto regions = regions_;
  for (const auto& region : regions) region->invalidate();
  protectedFlutterRegionsChanged(requestRender);
}

void Reusable3dCanvasControllerStateNotifier::addProtectedFlutterRegion(const Region& region) {
  if (!region || std::find(regions_.begin(), regions_.end(), region) != regions_.end()) return;
  region->registerRegion();
  regions_.push_back(region);
  protectedFlutterRegionsChanged();
}

void Reusable3dCanvasControllerStateNotifier::removeProtectedFlutterRegion(const Region& region) {
  const auto it = std::find(regions_.begin(), regions_.end(), region);
  if (it == regions_.end()) return;
  regions_.erase(it);
  region->unregisterRegion();
  protectedFlutterRegionsChanged();
}

void Reusable3dCanvasControllerStateNotifier::updateProtectedFlutterRegion(const Region& region, const QRectF& rect) {
  if (region->updateRect(rect)) protectedFlutterRegionsChanged();
}

void Reusable3dCanvasControllerStateNotifier::updateProtectedFlutterRegionVisibility(const Region& region, bool offstage) {
  if (region->updateEffectiveOffstage(offstage)) {
    protectedFlutterRegionsChanged();
    return;
  }
  if (offstage || region->acknowledged()) return;
  protectedFlutterRegionsChanged();
}

void Reusable3dCanvasControllerStateNotifier::invalidateProtectedFlutterRegionForLayout(const Region& region) {
  region->invalidate();
  protectedFlutterRegionsChanged();
}

void Reusable3dCanvasControllerStateNotifier::invalidateAllProtectedFlutterRegionsForProtectionEpoch(bool requestRender) {
  invalidateAll(requestRender);
}

void Reusable3dCanvasControllerStateNotifier::invalidateAllProtectedFlutterRegionsForCanvasEpoch(bool requestRender) {
  invalidateAll(requestRender);
}

void Reusable3dCanvasControllerStateNotifier::clearAllProtectedFlutterRegionAcknowledgements() {
  const auto regions = regions_;
  for (const auto& region : regions) region->clearAcknowledgement();
}

void Reusable3dCanvasControllerStateNotifier::commitPublishedProtectedFlutterRegions(const Snapshots& snapshots) {
  if (transitionDepth_ > 0) {
    clearAllProtectedFlutterRegionAcknowledgements();
    return;
  }
  const auto regions = regions_;
  for (const auto& region : regions) {
    const auto it = std::find_if(snapshots.begin(), snapshots.end(), [&](const auto& s) { return s.region == region; });
    if (it == snapshots.end()) {
      region->clearAcknowledgement();
      continue;
    }
    // A snapshot taken before the region changed acknowledges nothing.
    if (region->registered() && region->effectiveOffstage() == false && it->generation == region->generation()) {
      region->acknowledge(it->generation);
    }
  }
}

ReadyToUseReusable3dCanvasControllerState* Reusable3dCanvasControllerStateNotifier::ready() const {
  return dynamic_cast<ReadyToUseReusable3dCanvasControllerState*>(value().get());
}

}  // namespace annotation_editor
