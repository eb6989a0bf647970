#include "board/src/board/bloc/board_bloc.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace board {

std::optional<BoardTransformation> readyTransformation(const BoardState& state) {
  if (const auto* ready = std::get_if<BoardReady>(&state)) return ready->transformation;
  return std::nullopt;
}

void BoardTransformationListenerDelegate::onScaleUpdate(QPointF focalPointDelta, QPointF localFocalPoint,
                                                        double scale) {
  const auto* ready = std::get_if<BoardReady>(&bloc_.state());
  if (!ready) return;
  Vector4 focal;
  double stepScale = 1;
  if (zoomSupported_) {
    focal = ready->transformation.toBoardVector(coordinatesToVector4(localFocalPoint));
    stepScale = scale / lastScale_;
    lastScale_ = scale;
  }
  const Vector4 translation = ready->transformation.toBoardVector(vectorToVector4(focalPointDelta));
  bloc_.add(BoardTransform{ZoomPanRotate(focal, stepScale, translation)});
}

void BoardTransformationListenerDelegate::onPointerScroll(QPointF globalPosition, QPointF scrollDelta) {
  if (!zoomSupported_) return;
  const auto* ready = std::get_if<BoardReady>(&bloc_.state());
  if (!ready) return;
  const double factor = std::clamp(std::exp(-scrollDelta.y() / 100), 1 / 1.3, 1.3);
  const Vector4 focal = ready->transformation.globalOffsetToBoardReturnVector4(globalPosition);
  bloc_.add(BoardTransform{ZoomPanRotate(focal, factor)});
}

BoardBloc::BoardBloc(ScaleConfig scaleConfig, ViewportCorrection viewportCorrection, bool zoomSupported,
                     BoardComponents initialComponents)
    : Bloc(BoardWaitingForSize{initialComponents}),
      initialComponents_(std::move(initialComponents)),
      scaleConfig_(scaleConfig),
      viewportCorrection_(viewportCorrection ? std::move(viewportCorrection) : ViewportCorrection(noViewportCorrection)),
      delegate_(*this, zoomSupported) {
  on<BoardConfigurationObtained>(
      [this](const BoardConfigurationObtained& e, platform::Emitter<BoardState>& emit) { onConfiguration(e, emit); });
  on<BoardTransform>([this](const BoardTransform& e, platform::Emitter<BoardState>& emit) { onTransform(e, emit); });
  on<BoardHostingWidgetRectChanged>(
      [this](const BoardHostingWidgetRectChanged& e, platform::Emitter<BoardState>& emit) {
        const auto* ready = std::get_if<BoardReady>(&state());
        if (!ready) return;
        const WidgetAndWindowSize next{e.rect, e.windowSize};
        if (widgetAndWindowSize_ && *widgetAndWindowSize_ == next) return;
        widgetAndWindowSize_ = next;
        emit(ready->copyWith(std::nullopt, BoardTransformation(ready->transformation.matrix(), next)));
      });
  on<BoardUpdated>([this](const BoardUpdated& e, platform::Emitter<BoardState>& emit) {
    const auto* ready = std::get_if<BoardReady>(&state());
    if (!ready) {
      initialComponents_ = e.components;
      emit(BoardWaitingForSize{initialComponents_});
      return;
    }
    if (e.viewport) {
      const auto& size = ready->transformation.widgetAndWindowSize();
      emit(BoardReady{e.components, BoardTransformation(fitMatrix(e.viewport->rect, size.widgetRect.size()), size)});
    } else {
      emit(ready->copyWith(e.components));
    }
  });
  on<BoardReInit>([this](const BoardReInit& e, platform::Emitter<BoardState>&) {
    initialComponents_ = e.components;
    if (e.scaleConfig) scaleConfig_ = *e.scaleConfig;
    if (e.viewportCorrection && *e.viewportCorrection) viewportCorrection_ = *e.viewportCorrection;
    add(BoardUpdated{e.components, e.viewport});
  });
  on<BoardViewportChangeRequested>(
      [this](const BoardViewportChangeRequested& e, platform::Emitter<BoardState>& emit) {
        const auto* ready = std::get_if<BoardReady>(&state());
        if (!ready) {
          pendingViewport_ = e.viewport;
          return;
        }
        const auto& size = ready->transformation.widgetAndWindowSize();
        emit(ready->copyWith(std::nullopt,
                             BoardTransformation(fitMatrix(e.viewport.rect, size.widgetRect.size()), size)));
      });
}

Matrix4 BoardBloc::fitMatrix(const QRectF& rect, QSizeF viewSize) {
  const double w = viewSize.width();
  const double h = viewSize.height();
  double s = 1;
  const bool zeroRect = rect.left() == 0 && rect.top() == 0 && rect.right() == 0 && rect.bottom() == 0;
  if (!zeroRect) s = 0.99 * std::min(w / rect.width(), h / rect.height());
  // A degenerate rectangle (no width and no height) or a view without size cannot be fitted:
  // such a request shows the rectangle's centre at scale 1.
  if (!std::isfinite(s) || s <= 0) s = 1;
  const QPointF c = rect.center();
  const Vector4 translation{w / s / 2 - c.x(), h / s / 2 - c.y(), 0, 0};
  return applyTransformation(Matrix4::identity(), ZoomPanRotate({}, s, translation));
}

QRectF BoardBloc::wrappingRect(const BoardComponents& components, double factor) {
  if (components.empty()) {
    throw std::logic_error("Initial components must be set if WrapInitialComponentsViewport is used");
  }
  std::optional<QRectF> united;
  for (const auto& component : components) {
    const auto* p = dynamic_cast<const ParticipatesInWrappingViewportComputation*>(component.get());
    if (!p) continue;
    const QRectF r = p->rectForViewportComputation();
    if (!united) {
      united = r;
    } else {
      united = QRectF(QPointF(std::min(united->left(), r.left()), std::min(united->top(), r.top())),
                      QPointF(std::max(united->right(), r.right()), std::max(united->bottom(), r.bottom())));
    }
  }
  if (!united) return QRectF();
  const QPointF c = united->center();
  const double w = united->width() * factor;
  const double h = united->height() * factor;
  return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

void BoardBloc::onConfiguration(const BoardConfigurationObtained& e, platform::Emitter<BoardState>& emit) {
  widgetAndWindowSize_ = e.widgetAndWindowSize;
  QRectF rect;
  if (pendingViewport_) {
    rect = pendingViewport_->rect;
  } else if (const auto* viewport = std::get_if<BoardViewport>(&e.initialViewPort)) {
    rect = viewport->rect;
  } else {
    rect = wrappingRect(initialComponents_, std::get<WrapInitialComponentsViewport>(e.initialViewPort).scaleFactor);
  }
  pendingViewport_.reset();
  emit(BoardReady{initialComponents_,
                  BoardTransformation(fitMatrix(rect, e.widgetAndWindowSize.widgetRect.size()), e.widgetAndWindowSize)});
}

void BoardBloc::onTransform(const BoardTransform& e, platform::Emitter<BoardState>& emit) {
  const auto* ready = std::get_if<BoardReady>(&state());
  if (!ready) return;
  const auto& size = ready->transformation.widgetAndWindowSize();
  const QSizeF view = size.widgetRect.size();
  const Matrix4 m1 = applyTransformation(ready->transformation.matrix(), e.transformation);

  const BoardViewport v1 = BoardTransformation(m1, size).getUpdatedBoardViewport(view);
  const double vw = v1.rect.width();
  const double vh = v1.rect.height();
  const QSizeF& minSize = scaleConfig_.minSize;
  const QSizeF& maxSize = scaleConfig_.maxSize;
  double k = 1;
  if (vw < minSize.width() && vh < minSize.height()) {
    k = std::max(vw / minSize.width(), vh / minSize.height());
  } else if (vw > maxSize.width() && vh > maxSize.height()) {
    k = std::min(vw / maxSize.width(), vh / maxSize.height());
  }
  const Matrix4 m2 = k != 1 ? applyTransformation(m1, ZoomPanRotate(e.transformation.focalPoint(), k)) : m1;

  const QPointF offset = viewportCorrection_(BoardTransformation(m2, size).getUpdatedBoardViewport(view));
  const Matrix4 m3 = offset.x() == 0 && offset.y() == 0 ? m2 : applyTransformation(m2, ZoomPanRotate({}, 1, vectorToVector4(offset)));
  emit(ready->copyWith(std::nullopt, BoardTransformation(m3, size)));
}

}  // namespace board
