#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

bool hasNaN(const QRectF& r) {
  return std::isnan(r.left()) || std::isnan(r.top()) || std::isnan(r.width()) || std::isnan(r.height());
}

std::string describe(const QRectF& r) {
  std::ostringstream out;
  out << "Rect.fromLTRB(" << r.left() << ", " << r.top() << ", " << r.right() << ", " << r.bottom() << ")";
  return out.str();
}

}  // namespace

// ---- params and registry ----

TopLayerWidgetParams::TopLayerWidgetParams(std::uintptr_t id, int order, QWidget* child,
                                           std::optional<QRectF> windowLimits, QRectF childRect, bool offstage,
                                           QSizeF size, double scale)
    : id_(id),
      order_(order),
      child_(child),
      offstage_(offstage),
      childRect_(childRect),
      windowLimits_(windowLimits),
      size_(size),
      scale_(scale) {}

void TopLayerWidgetParams::updateRects(const QRectF& childRect, QSizeF size, const std::optional<QRectF>& windowLimits,
                                       double scale) {
  const bool pureMove = windowLimits && windowLimits_ == windowLimits && size_ == size && scale_ == scale;
  childRect_ = childRect;
  size_ = size;
  windowLimits_ = windowLimits;
  scale_ = scale;
  if (pureMove) {
    moves_.set(moves_.value() + 1);
  } else {
    notify();
  }
}

void TopLayerWidgetParams::updateWindowLimits(const std::optional<QRectF>& windowLimits) {
  if (windowLimits == windowLimits_) return;
  windowLimits_ = windowLimits;
  notify();
}

void TopLayerWidgetParams::updateChild(QWidget* child) {
  child_ = child;
  notify();
}

void TopLayerWidgetParams::updateOffstageState(std::optional<bool> offstage) {
  offstage_ = offstage.value_or(false);
  notify();
}

platform::Subscription TopLayerWidgetParams::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

platform::Subscription TopLayerWidgetParams::listenMoves(std::function<void()> onMove) const {
  return moves_.listen([onMove = std::move(onMove)](int) { onMove(); });
}

std::size_t topLayerInsertionIndex(const std::vector<int>& orders, int order) {
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (orders[i] > order) return i;
  }
  return orders.size();
}

void TopLayerWidgetsRegistry::add(std::shared_ptr<TopLayerWidgetParams> params) {
  if (!params) return;
  std::vector<int> orders;
  orders.reserve(entries_.size());
  for (const auto& entry : entries_) orders.push_back(entry->order());
  const auto index = topLayerInsertionIndex(orders, params->order());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(params));
  changes_.set(changes_.value() + 1);
}

void TopLayerWidgetsRegistry::remove(std::uintptr_t id) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id() == id; });
  if (it == entries_.end()) return;
  entries_.erase(it);
  changes_.set(changes_.value() + 1);
}

platform::Subscription TopLayerWidgetsRegistry::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

// ---- the placeholder ----

DrawAboveSourceCopy::DrawAboveSourceCopy(QWidget* parent) : QWidget(parent) {}

bool DrawAboveSourceCopy::isSourceCopy(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const auto* copy = dynamic_cast<const DrawAboveSourceCopy*>(w)) {
      // A registered draw-above view holds no live child: anything inside it is passive.
      const auto* view = dynamic_cast<const DrawAboveReusable3dCanvasView*>(copy);
      if (!view || view->isRegistered()) return true;
    }
  }
  return false;
}

DrawAboveReusable3dCanvasView::DrawAboveReusable3dCanvasView(QWidget* child, std::string debugLabel, int order,
                                                             QWidget* parent)
    : DrawAboveSourceCopy(parent),
      child_(child ? child : new QWidget),
      debugLabel_("DrawAboveReusable: " + debugLabel),
      order_(order) {
  child_->setParent(this);
  offstage_ = std::make_unique<ListensUpstreamOffstageWidget>(
      this,
      [this](std::optional<bool> value) {
        if (params_) params_->updateOffstageState(value);
      },
      [this] { queueMeasure(); });
  bindRegistry();
}

DrawAboveReusable3dCanvasView::~DrawAboveReusable3dCanvasView() {
  *alive_ = false;
  offstage_.reset();
  // The child goes with the view, wherever it is shown.
  delete child_.data();
  if (registry_ && params_) {
    // Removed after the current event, like every other change of the top layer.
    // The canvas is the timer's context: a canvas gone by then takes the removal with it.
    auto params = params_;
    QWidget* canvas = Reusable3dCanvasView::canvasOf(this);
    if (canvas && Reusable3dCanvasView::topLayerWidgetsRegistryOf(canvas)) {
      QTimer::singleShot(0, canvas, [params, canvas] {
        if (auto* registry = Reusable3dCanvasView::topLayerWidgetsRegistryOf(canvas)) registry->remove(params->id());
      });
    }
  }
}

QSize DrawAboveReusable3dCanvasView::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }
QSize DrawAboveReusable3dCanvasView::minimumSizeHint() const {
  return child_ ? child_->minimumSizeHint() : QSize();
}

void DrawAboveReusable3dCanvasView::setChild(QWidget* child) {
  if (child == child_) return;
  delete child_.data();
  child_ = child ? child : new QWidget;
  if (!registry_) {
    showInPlace();
    return;
  }
  child_->hide();
  auto alive = alive_;
  QTimer::singleShot(0, this, [this, alive] {
    if (*alive && params_) params_->updateChild(child_);
  });
}

void DrawAboveReusable3dCanvasView::showInPlace() {
  if (!child_) return;
  child_->setParent(this);
  child_->setGeometry(rect());
  child_->show();
}

void DrawAboveReusable3dCanvasView::bindRegistry() {
  offstage_->checkIfOffstageChanged();
  auto* registry = Reusable3dCanvasView::topLayerWidgetsRegistryOf(this);
  if (registry == registry_) return;
  if (registry_ && params_) registry_->remove(params_->id());
  registry_ = registry;
  setAttribute(Qt::WA_TransparentForMouseEvents, registry_ != nullptr);
  if (!registry_) {
    params_.reset();
    showInPlace();
    return;
  }
  if (params_) {
    registry_->add(params_);
  } else if (child_) {
    // Not shown in place: the top layer shows it once measured.
    child_->hide();
  }
  queueMeasure();
}

bool DrawAboveReusable3dCanvasView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      offstage_->watchAncestors();
      bindRegistry();
      break;
    case QEvent::Hide:
      // A hidden view leaves the top layer like one in a hidden window.
      if (params_ && !params_->offstage()) params_->updateOffstageState(true);
      break;
    case QEvent::Show:
      // The content may have been put into a canvas after this view was built.
      offstage_->watchAncestors();
      bindRegistry();
      if (params_ && params_->offstage() && !offstage_->getCurrentOffStageValue().value_or(false)) {
        params_->updateOffstageState(false);
      }
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
      if (!registry_ && child_ && child_->parentWidget() == this) child_->setGeometry(rect());
      queueMeasure();
      break;
    default:
      break;
  }
  return DrawAboveSourceCopy::event(event);
}

void DrawAboveReusable3dCanvasView::queueMeasure() {
  if (!registry_ || measureQueued_) return;
  measureQueued_ = true;
  auto alive = alive_;
  QTimer::singleShot(0, this, [this, alive] {
    if (!*alive) return;
    measureQueued_ = false;
    measure();
  });
}

void DrawAboveReusable3dCanvasView::measure() {
  if (!registry_) return;
  const QRectF global(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  onTransformChanged(QSizeF(size()), global);
}

std::optional<QRectF> DrawAboveReusable3dCanvasView::currentWindowLimits() const {
  const auto* marker = ReusableCanvasClientWindowClipMarkerView::nearest(this);
  return marker ? marker->computeWindowLimits() : std::nullopt;
}

void DrawAboveReusable3dCanvasView::onTransformChanged(QSizeF laidOutSize, const QRectF& globalRect) {
  if (hasNaN(globalRect)) return;
  const auto limits = currentWindowLimits();
  const double scale = laidOutSize.width() > 0 ? globalRect.width() / laidOutSize.width() : 1.0;
  if (params_) {
    params_->updateRects(globalRect, globalRect.size(), limits, scale);
    return;
  }
  params_ = std::make_shared<TopLayerWidgetParams>(reinterpret_cast<std::uintptr_t>(this), order_, child_, limits,
                                                   globalRect, isHidden() || offstage_->value().value_or(false), globalRect.size(),
                                                   scale);
  params_->setHome(this);
  registry_->add(params_);
}

// ---- the top layer ----

void placeLayerLinkedFollower(QWidget* container, QWidget* child, const QRectF& childLocal, const QRectF& clipLocal,
                              QSizeF size, double scale) {
  if (scale == 0) scale = 1;
  const QRectF clip = clipLocal.intersected(childLocal);
  if (clip.isEmpty()) {
    container->hide();
    return;
  }
  const QRect clipRect = clip.toAlignedRect().intersected(clipLocal.toAlignedRect());
  container->setGeometry(clipRect);
  if (child) {
    if (child->parentWidget() != container) child->setParent(container);
    const QPointF offset = childLocal.topLeft() - QPointF(clipRect.topLeft());
    child->setGeometry(QRectF(offset, size).toRect());
    child->show();
  }
  container->show();
  container->raise();
}

struct Reusable3dCanvasTopLayer::Entry {
  std::shared_ptr<TopLayerWidgetParams> params;
  QPointer<QWidget> container;
  QPointer<QWidget> shownChild;
  platform::Subscription changes;
  platform::Subscription moves;
  int builds = 0;
};

Reusable3dCanvasTopLayer::Reusable3dCanvasTopLayer(QWidget* canvas) : canvas_(canvas) {
  registrySubscription_ = registry_.listen([this] { rebuild(); });
}

Reusable3dCanvasTopLayer::~Reusable3dCanvasTopLayer() {
  registrySubscription_.cancel();
  for (auto& entry : entries_) {
    entry->changes.cancel();
    entry->moves.cancel();
  }
}

int Reusable3dCanvasTopLayer::buildCount(std::uintptr_t id) const {
  for (const auto& entry : entries_) {
    if (entry->params->id() == id) return entry->builds;
  }
  return 0;
}

QWidget* Reusable3dCanvasTopLayer::containerOf(std::uintptr_t id) const {
  for (const auto& entry : entries_) {
    if (entry->params->id() == id) return entry->container;
  }
  return nullptr;
}

void Reusable3dCanvasTopLayer::rebuild() {
  std::vector<std::unique_ptr<Entry>> next;
  for (const auto& params : registry_.entries()) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e && e->params == params; });
    if (it != entries_.end()) {
      next.push_back(std::move(*it));
      continue;
    }
    auto entry = std::make_unique<Entry>();
    entry->params = params;
    entry->container = new QWidget(canvas_);
    Entry* raw = entry.get();
    entry->changes = params->listen([this, raw] { buildEntry(*raw); });
    entry->moves = params->listenMoves([this, raw] { placeEntry(*raw); });
    next.push_back(std::move(entry));
  }
  for (auto& old : entries_) {
    if (!old) continue;
    old->changes.cancel();
    old->moves.cancel();
    // The child belongs to its draw-above view: it goes back there, never with the container.
    if (old->shownChild && old->container && old->shownChild->parentWidget() == old->container) {
      old->shownChild->hide();
      if (QWidget* home = old->params->home()) old->shownChild->setParent(home);
    }
    delete old->container.data();
  }
  entries_ = std::move(next);
  for (auto& entry : entries_) buildEntry(*entry);
}

void Reusable3dCanvasTopLayer::buildEntry(Entry& entry) {
  ++entry.builds;
  QWidget* child = entry.params->child();
  if (entry.shownChild && entry.shownChild != child && entry.shownChild->parentWidget() == entry.container) {
    entry.shownChild->hide();
  }
  entry.shownChild = child;
  placeEntry(entry);
  // Later entries are drawn above earlier ones.
  for (auto& e : entries_) {
    if (e->container && e->container->isVisible()) e->container->raise();
  }
}

void Reusable3dCanvasTopLayer::placeEntry(Entry& entry) {
  QWidget* container = entry.container;
  if (!container) return;
  const auto& params = *entry.params;
  if (params.offstage()) {
    container->setGeometry(0, 0, 0, 0);
    container->hide();
    return;
  }
  const auto toLocal = [this](QPointF p) { return canvas_->mapFromGlobal(p); };
  const QRectF childLocal = globalRectToLocal(toLocal, params.childRect());
  if (hasNaN(childLocal)) {
    ostrel_telemetry::debugPrint("childLocalRect has NaN: " + describe(childLocal));
    container->hide();
    return;
  }
  QRectF clip = childLocal;
  if (params.windowLimits()) {
    clip = globalRectToLocal(toLocal, *params.windowLimits());
    if (hasNaN(clip)) {
      ostrel_telemetry::debugPrint("windowLimitsLocalRect rect has NaN: " + describe(clip));
      container->hide();
      return;
    }
  }
  QWidget* child = entry.shownChild;
  // A child that takes no pointer input lets it through its container as well.
  container->setAttribute(Qt::WA_TransparentForMouseEvents,
                          child && child->testAttribute(Qt::WA_TransparentForMouseEvents));
  placeLayerLinkedFollower(container, child, childLocal, clip, params.size(), params.scale());
}

}  // namespace annotation_editor
