#pragma once
// The state holder of one 2D board: its components, where its hosting view sits and the board
// matrix. It is the only place where the matrix changes: the first fit once the board knows its
// size, viewports asked for by owners, and the user's pinch, drag and wheel steps, which are held
// to the scale limits and the viewport correction.
#include <QPointF>
#include <QRectF>
#include <optional>
#include <variant>

#include "board/src/board/models/board_component.h"
#include "board/src/board/transformations/board_transformation.h"
#include "platform/state/bloc.h"

namespace board {

struct BoardWaitingForSize {
  BoardComponents initialComponents;
  friend bool operator==(const BoardWaitingForSize& a, const BoardWaitingForSize& b) {
    return sameComponents(a.initialComponents, b.initialComponents);
  }
};

struct BoardReady {
  BoardComponents components;
  BoardTransformation transformation;

  BoardReady copyWith(std::optional<BoardComponents> newComponents,
                      std::optional<BoardTransformation> newTransformation = std::nullopt) const {
    return {newComponents ? std::move(*newComponents) : components,
            newTransformation ? *newTransformation : transformation};
  }
  friend bool operator==(const BoardReady& a, const BoardReady& b) {
    return a.transformation == b.transformation && sameComponents(a.components, b.components);
  }
};

using BoardState = std::variant<BoardWaitingForSize, BoardReady>;

// The transformation of a ready state, none otherwise.
std::optional<BoardTransformation> readyTransformation(const BoardState& state);

struct BoardConfigurationObtained {
  WidgetAndWindowSize widgetAndWindowSize;
  InitialViewPort initialViewPort;
};
struct BoardHostingWidgetRectChanged {
  QRectF rect;
  QSizeF windowSize;
};
struct BoardUpdated {
  BoardComponents components;
  std::optional<BoardViewport> viewport;
};
struct BoardReInit {
  BoardComponents components;
  std::optional<ScaleConfig> scaleConfig;
  std::optional<ViewportCorrection> viewportCorrection;
  std::optional<BoardViewport> viewport;
};
struct BoardViewportChangeRequested {
  BoardViewport viewport;
};
struct BoardTransform {
  ZoomPanRotate transformation;
};

using BoardEvent = std::variant<BoardConfigurationObtained, BoardHostingWidgetRectChanged, BoardUpdated, BoardReInit,
                                BoardViewportChangeRequested, BoardTransform>;

class BoardBloc;

// Turns raw gestures into pan-and-zoom steps.
class BoardTransformationListenerDelegate {
 public:
  BoardTransformationListenerDelegate(BoardBloc& bloc, bool zoomSupported) : bloc_(bloc), zoomSupported_(zoomSupported) {}
  bool zoomSupported() const { return zoomSupported_; }
  void onScaleStart() { lastScale_ = 1; }
  void onScaleUpdate(QPointF focalPointDelta, QPointF localFocalPoint, double scale);
  void onPointerScroll(QPointF globalPosition, QPointF scrollDelta);

 private:
  BoardBloc& bloc_;
  bool zoomSupported_;
  double lastScale_ = 1;
};

class BoardBloc : public platform::Bloc<BoardEvent, BoardState> {
 public:
  BoardBloc(ScaleConfig scaleConfig, ViewportCorrection viewportCorrection, bool zoomSupported,
            BoardComponents initialComponents = {});

  bool zoomSupported() const { return delegate_.zoomSupported(); }
  const ScaleConfig& scaleConfig() const { return scaleConfig_; }
  void setScaleConfig(ScaleConfig config) { scaleConfig_ = config; }
  const BoardComponents& initialComponents() const { return initialComponents_; }
  const std::optional<BoardViewport>& pendingViewport() const { return pendingViewport_; }

  void onScaleStart() { delegate_.onScaleStart(); }
  void onScaleUpdate(QPointF focalPointDelta, QPointF localFocalPoint, double scale) {
    delegate_.onScaleUpdate(focalPointDelta, localFocalPoint, scale);
  }
  void onPointerScroll(QPointF globalPosition, QPointF scrollDelta) {
    delegate_.onPointerScroll(globalPosition, scrollDelta);
  }

  // The matrix that shows `rect` centred in a view of `viewSize` with one per cent to spare.
  static Matrix4 fitMatrix(const QRectF& rect, QSizeF viewSize);
  // The union of the participating components' rectangles grown by `factor` about its centre.
  static QRectF wrappingRect(const BoardComponents& components, double factor);

 private:
  void onConfiguration(const BoardConfigurationObtained& e, platform::Emitter<BoardState>& emit);
  void onTransform(const BoardTransform& e, platform::Emitter<BoardState>& emit);

  BoardComponents initialComponents_;
  ScaleConfig scaleConfig_;
  ViewportCorrection viewportCorrection_;
  std::optional<WidgetAndWindowSize> widgetAndWindowSize_;
  std::optional<BoardViewport> pendingViewport_;
  BoardTransformationListenerDelegate delegate_;
};

}  // namespace board
