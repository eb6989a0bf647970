#pragma once
// Views that must stay visible over the shared 3D canvas (button bars, popups, painters over
// camera images). The canvas paints its frame over the whole content, so such a view leaves an
// empty placeholder in the content that is laid out and measured but takes no input, and the
// view itself is shown in the canvas's top layer, exactly over the placeholder and cut to the
// window that holds it. Outside a canvas the view is shown in place.
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace annotation_editor {

class ListensUpstreamOffstageWidget;

// One view of the top layer: where its placeholder is on screen and what to show there.
class TopLayerWidgetParams {
 public:
  TopLayerWidgetParams(std::uintptr_t id, int order, QWidget* child, std::optional<QRectF> windowLimits,
                       QRectF childRect, bool offstage, QSizeF size, double scale);

  std::uintptr_t id() const { return id_; }
  int order() const { return order_; }
  QWidget* child() const { return child_; }
  bool offstage() const { return offstage_; }
  const QRectF& childRect() const { return childRect_; }
  const std::optional<QRectF>& windowLimits() const { return windowLimits_; }
  QSizeF size() const { return size_; }
  double scale() const { return scale_; }
  // The draw-above view the child belongs to; it takes the child back when the entry goes.
  QWidget* home() const { return home_; }
  void setHome(QWidget* home) { home_ = home; }

  // A pure move (same size, scale and set, equal window limits) is only followed, not rebuilt.
  void updateRects(const QRectF& childRect, QSizeF size, const std::optional<QRectF>& windowLimits, double scale);
  void updateWindowLimits(const std::optional<QRectF>& windowLimits);
  void updateChild(QWidget* child);
  void updateOffstageState(std::optional<bool> offstage);

  // Changes that need the entry built again.
  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;
  // Moves of the placeholder, followed without a rebuild.
  [[nodiscard]] platform::Subscription listenMoves(std::function<void()> onMove) const;

 private:
  void notify() { changes_.set(changes_.value() + 1); }

  std::uintptr_t id_;
  int order_;
  QPointer<QWidget> child_;
  bool offstage_;
  QRectF childRect_;
  std::optional<QRectF> windowLimits_;
  QSizeF size_;
  double scale_;
  QPointer<QWidget> home_;
  platform::ValueNotifier<int> changes_{0};
  platform::ValueNotifier<int> moves_{0};
};

// The index a new entry of `order` takes: after every entry of lower or equal order.
std::size_t topLayerInsertionIndex(const std::vector<int>& orders, int order);

// The top layer's entries, kept sorted by order (equal orders in the order they came).
class TopLayerWidgetsRegistry {
 public:
  void add(std::shared_ptr<TopLayerWidgetParams> params);
  void remove(std::uintptr_t id);
  const std::vector<std::shared_ptr<TopLayerWidgetParams>>& entries() const { return entries_; }
  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;

 private:
  std::vector<std::shared_ptr<TopLayerWidgetParams>> entries_;
  platform::ValueNotifier<int> changes_{0};
};

// The placeholder a draw-above view leaves in the content. Views that may be built twice ask
// `isSourceCopy` to behave as a passive duplicate there.
class DrawAboveSourceCopy : public QWidget {
 public:
  explicit DrawAboveSourceCopy(QWidget* parent = nullptr);
  // True when the widget lies inside a placeholder.
  static bool isSourceCopy(const QWidget* widget);
};

class DrawAboveReusable3dCanvasView : public DrawAboveSourceCopy {
 public:
  // Takes ownership of the child. Controls and panels use order 0; painters over camera images
  // -100 so that controls stay above them.
  DrawAboveReusable3dCanvasView(QWidget* child, std::string debugLabel, int order = 0, QWidget* parent = nullptr);
  ~DrawAboveReusable3dCanvasView() override;

  QWidget* child() const { return child_; }
  // Replaces (and deletes) the child.
  void setChild(QWidget* child);
  const std::string& debugLabel() const { return debugLabel_; }
  int order() const { return order_; }
  const std::shared_ptr<TopLayerWidgetParams>& params() const { return params_; }
  bool isRegistered() const { return registry_ != nullptr; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Measures the placeholder now (the geometry events measure on their own).
  void measure();

 protected:
  bool event(QEvent* event) override;

 private:
  void bindRegistry();
  void showInPlace();
  void onTransformChanged(QSizeF laidOutSize, const QRectF& globalRect);
  std::optional<QRectF> currentWindowLimits() const;
  void queueMeasure();

  QPointer<QWidget> child_;
  std::string debugLabel_;
  int order_;
  std::unique_ptr<ListensUpstreamOffstageWidget> offstage_;
  std::shared_ptr<TopLayerWidgetParams> params_;
  TopLayerWidgetsRegistry* registry_ = nullptr;
  bool measureQueued_ = false;
  // Deferred steps check it: the view may be gone when they run.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The canvas's top layer: one clipped container per entry over the canvas's frame, in registry
// order, each showing its entry's child over the placeholder.
class Reusable3dCanvasTopLayer {
 public:
  explicit Reusable3dCanvasTopLayer(QWidget* canvas);
  ~Reusable3dCanvasTopLayer();
  TopLayerWidgetsRegistry& registry() { return registry_; }
  // Built entries (for tests): how many times each id was built.
  int buildCount(std::uintptr_t id) const;
  QWidget* containerOf(std::uintptr_t id) const;

 private:
  struct Entry;
  void rebuild();
  void buildEntry(Entry& entry);
  void placeEntry(Entry& entry);

  QWidget* canvas_;
  TopLayerWidgetsRegistry registry_;
  platform::Subscription registrySubscription_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// Places a follower: the child laid out at its on-screen size over `childLocal`, inside a
// container cut to `clipLocal` (both canvas-local). A scale of 0 counts as 1; Qt widgets are
// laid out in screen pixels, so the size on screen is the size given.
void placeLayerLinkedFollower(QWidget* container, QWidget* child, const QRectF& childLocal, const QRectF& clipLocal,
                              QSizeF size, double scale);

}  // namespace annotation_editor
