#pragma once
// How a feature puts one 3D scene into the shared canvas without owning GL state: it supplies a
// renderer that builds one client; the view registers that client with the nearest canvas,
// keeps the client's viewport on the view's rectangle on screen and asks the canvas for a frame
// when the rectangle or the view's visibility changes.
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"
#include "board/src/board/transformations/board_transformation.h"

namespace board {
class BoardBloc;
}

namespace annotation_editor {

// Tells a widget when a hidden ancestor starts or stops hiding it: windows the layout hides stay
// in the tree, and what they draw into the shared canvas must disappear and come back with them.
class ListensUpstreamOffstageWidget : public QObject {
 public:
  // `onChange` gets the new value; it is called after the event that changed it was handled.
  ListensUpstreamOffstageWidget(QWidget* widget, std::function<void(std::optional<bool>)> onChange,
                                std::function<void()> onGeometry = nullptr);
  // None when nothing above the widget (below its window) can hide it; else whether one does.
  std::optional<bool> getCurrentOffStageValue() const;
  std::optional<bool> value() const { return value_; }
  // Re-reads the value and reports a change; returns the value.
  std::optional<bool> checkIfOffstageChanged();
  // Watches the widget's current ancestors again (after a reparent).
  void watchAncestors();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> widget_;
  std::function<void(std::optional<bool>)> onChange_;
  std::function<void()> onGeometry_;
  std::vector<QPointer<QWidget>> watched_;
  std::optional<bool> value_;
  bool checkQueued_ = false;
};

struct Render3dContentViewRendererInitializationResult {
  std::shared_ptr<Reusable3dCanvasClient> client;
};

class Render3dContentViewRenderer {
 public:
  virtual ~Render3dContentViewRenderer() = default;
  // Called once per binding: builds the scene, camera and viewport and returns the client.
  virtual Render3dContentViewRendererInitializationResult initialize(std::function<QWidget*()> contextGetter) = 0;
  // After the client's viewport moved or resized and the camera aspect was updated.
  virtual void onViewportChanged() {}
  // Asks the bound view for a frame; nothing when no view is bound.
  void requestRender() {
    if (renderCallback_) renderCallback_();
  }

 private:
  friend class Render3dContentView;
  Render3dContentViewRendererInitializationResult initializeInternal(std::function<QWidget*()> contextGetter,
                                                                     std::function<void()> renderCallback) {
    renderCallback_ = std::move(renderCallback);
    return initialize(std::move(contextGetter));
  }
  void disposeInternal() { renderCallback_ = nullptr; }
  std::function<void()> renderCallback_;
};

class Render3dContentView : public QWidget {
 public:
  // The renderer is owned by the caller and must outlive its binding to the view.
  explicit Render3dContentView(Render3dContentViewRenderer* renderer, QWidget* parent = nullptr);
  ~Render3dContentView() override;

  void setRenderer(Render3dContentViewRenderer* renderer);
  // The board whose panning and zooming move the view; without one, the nearest enclosing board's.
  void setBoardBloc(board::BoardBloc* bloc);
  const std::shared_ptr<Reusable3dCanvasClient>& client() const { return client_; }
  Reusable3dCanvasControllerStateNotifier* canvasNotifier() const { return notifier_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void followCanvas();
  void followBoard();
  void bindNewRenderer();
  void releaseClient();
  void onWidgetRectChanged();
  void updateViewportToRenderIn3d(const QRectF& rect);
  void renderScene();

  Render3dContentViewRenderer* renderer_;
  ListensUpstreamOffstageWidget offstage_;
  std::optional<Render3dContentViewRendererInitializationResult> initialization_;
  std::shared_ptr<Reusable3dCanvasClient> client_;
  Reusable3dCanvasControllerStateNotifier* notifier_ = nullptr;
  std::optional<QRectF> lastRect_;
  board::BoardBloc* explicitBoard_ = nullptr;
  board::BoardBloc* board_ = nullptr;
  platform::Subscription boardSubscription_;
  std::optional<board::BoardTransformation> lastBoardTransformation_;
};

class EditorRaycaster;

// The box behind 3D content that takes pointer input only where a ray through the pointer hits
// one of its interactive objects (handles); elsewhere the pointer reaches the views beneath.
class RenderEditor3dContentHitTestImplementation : public QWidget {
 public:
  RenderEditor3dContentHitTestImplementation(EditorRaycaster& raycaster, QWidget* parent = nullptr);
  void setObjects(std::vector<std::shared_ptr<platform::scene3d::Object3D>> objects);
  // Whether the pointer at the local position hits an interactive object.
  bool hitTest(const QPointF& localPosition);

 protected:
  bool event(QEvent* event) override;

 private:
  EditorRaycaster& raycaster_;
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> objects_;
};

}  // namespace annotation_editor
