#include "board/src/board/view/board.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <map>

#include "board/src/board/components/canvas_touches_sender_board_component.h"
#include "board/src/board/components/painter_based_board_component.h"
#include "ostrel_telemetry/telemetry.h"

namespace board {

namespace {

// A press that moves less than this (screen pixels) stays a tap.
constexpr double kTapSlop = 4;
// How far (screen pixels) a component may paint beyond its box.
constexpr double kPaintMargin = 32;

QTransform toQTransform(const Matrix4& m) {
  return QTransform(m.at(0, 0), m.at(1, 0), m.at(0, 1), m.at(1, 1), m.at(0, 3), m.at(1, 3));
}

BoardComponents sortedByLayer(const BoardComponents& components) {
  BoardComponents sorted = components;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const BoardComponentPtr& a, const BoardComponentPtr& b) { return a->layer() < b->layer(); });
  return sorted;
}

bool sameObjects(const BoardComponents& a, const BoardComponents& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

int buttonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= kPrimaryButton;
  if (buttons & Qt::RightButton) mask |= kSecondaryButton;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

}  // namespace

struct Board::Private {
  enum class Mode { none, component, gestureLayer, board };

  BoardComponents lastComponents;
  BoardComponents sorted;
  std::map<const GestureLayerKey*, QPointer<QWidget>> surfaces;

  Mode mode = Mode::none;
  BoardComponentPtr target;
  QPointF pressLocal;
  QPointF pressGlobal;
  QPointF lastLocal;
  int pressButtons = kPrimaryButton;
  bool panning = false;
  bool movedBeyondSlop = false;
  QPointer<QWidget> gestureSurface;
  // The top-most component under the resting pointer.
  BoardComponentPtr hovered;
};

Board::Board(Config config, QWidget* parent)
    : Board(std::make_shared<BoardBloc>(config.scaleConfig, config.viewportCorrection, config.zoomSupported,
                                        config.components),
            true, config, parent) {}

Board* Board::fromBloc(std::shared_ptr<BoardBloc> bloc, std::optional<Qt::CursorShape> defaultCursor,
                       InitialViewPort initialViewPort, QWidget* parent) {
  Config config;
  config.initialViewPort = initialViewPort;
  config.defaultCursor = defaultCursor;
  config.zoomSupported = bloc->zoomSupported();
  return new Board(std::move(bloc), false, std::move(config), parent);
}

Board::Board(std::shared_ptr<BoardBloc> bloc, bool ownsBloc, Config config, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), ownsBloc_(ownsBloc), config_(std::move(config)), d_(new Private) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(config_.defaultCursor.value_or(Qt::OpenHandCursor));
  subscription_ = bloc_->listen([this](const BoardState& state) { onState(state); });
  onState(bloc_->state());
}

Board::~Board() {
  subscription_ = {};
  if (ownsBloc_) bloc_->close();
}

void Board::setComponents(BoardComponents components) {
  if (sameObjects(components, config_.components) && components.data() == config_.components.data()) return;
  config_.components = components;
  bloc_->add(BoardUpdated{std::move(components), std::nullopt});
}

void Board::onState(const BoardState& state) {
  if (const auto* ready = std::get_if<BoardReady>(&state)) {
    if (!sameObjects(ready->components, d_->lastComponents)) {
      d_->lastComponents = ready->components;
      d_->sorted = sortedByLayer(ready->components);
      ensureGestureSurfaces(d_->sorted);
    }
  } else if (!lastReportedRect_ && isVisible()) {
    // Laid out before anything was reported: report now.
    reportRect();
  }
  update();
}

void Board::ensureGestureSurfaces(const BoardComponents& components) {
  for (const auto& component : components) {
    const auto* sender = dynamic_cast<const CanvasTouchesSenderBoardComponent*>(component.get());
    if (!sender) continue;
    const auto& key = sender->key();
    auto& surface = d_->surfaces[key.get()];
    if (surface) continue;
    auto* created = new QWidget(this);
    created->setObjectName(QString::fromStdString(key->label));
    // Real pointer events reach the board; the board hands them on. Nothing it refuses may
    // travel back up to the board.
    created->setAttribute(Qt::WA_TransparentForMouseEvents);
    created->setAttribute(Qt::WA_NoMousePropagation);
    created->setAttribute(Qt::WA_NoSystemBackground);
    created->setGeometry(rect());
    created->show();
    surface = created;
    key->surface = created;
    if (key->onSurfaceCreated) key->onSurfaceCreated(*created);
  }
}

void Board::reportRect() {
  const QRectF global(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  if (lastReportedRect_ && *lastReportedRect_ == global) return;
  lastReportedRect_ = global;
  const QSizeF windowSize = window() ? QSizeF(window()->size()) : QSizeF(size());
  if (std::holds_alternative<BoardReady>(bloc_->state())) {
    bloc_->add(BoardHostingWidgetRectChanged{global, windowSize});
  } else {
    bloc_->add(BoardConfigurationObtained{WidgetAndWindowSize{global, windowSize}, config_.initialViewPort});
  }
}

void Board::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (auto& [key, surface] : d_->surfaces) {
    if (surface) surface->setGeometry(rect());
  }
  if (isVisible()) reportRect();
}

void Board::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible()) reportRect();
}

void Board::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  reportRect();
}

void Board::paintComponents(QPainter& painter, const BoardReady& ready, QSizeF boardSize, const QWidget* view,
                            const ostrel_common::CommonUser* user) {
  paintSorted(painter, sortedByLayer(ready.components), ready.transformation, boardSize, view, user);
}

void Board::paintSorted(QPainter& painter, const BoardComponents& sorted, const BoardTransformation& t,
                        QSizeF boardSize, const QWidget* view, const ostrel_common::CommonUser* user) {
  const BoardPaintContext context{view, &t, boardSize, user};
  painter.setTransform(toQTransform(t.matrix()), true);
  // Components whose box lies wholly outside the visible area are not painted. Painting may
  // reach a little beyond the box (stroke halves, vertex marks), hence the margin.
  const double margin = t.screenNumVectorToBoard(kPaintMargin);
  const QSizeF area = boardSize.isEmpty() ? t.widgetAndWindowSize().widgetRect.size() : boardSize;
  const QRectF visible = t.getUpdatedBoardViewport(area).rect.adjusted(-margin, -margin, margin, margin);
  for (const auto& component : sorted) {
    if (const auto* painted = dynamic_cast<const PainterBasedBoardComponent*>(component.get())) {
      const QRectF box = painted->computeObjectRect(t);
      if (box.right() < visible.left() || box.left() > visible.right() || box.bottom() < visible.top() ||
          box.top() > visible.bottom()) {
        continue;
      }
    }
    painter.save();
    try {
      component->paint(painter, context);
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintException(error);
    }
    painter.restore();
  }
}

void Board::paintEvent(QPaintEvent*) {
  const auto* ready = std::get_if<BoardReady>(&bloc_->state());
  // Outer geometry may have moved without a move event of our own (a parent moved).
  reportRect();
  if (!ready) return;
  QPainter painter(this);
  painter.setClipRect(rect());
  painter.setRenderHint(QPainter::Antialiasing, true);
  paintSorted(painter, d_->sorted, ready->transformation, QSizeF(size()), this, nullptr);
}

BoardInputContext Board::inputContext() const {
  const auto* ready = std::get_if<BoardReady>(&bloc_->state());
  BoardInputContext context{const_cast<Board*>(this), registry_.get(), ready ? &ready->transformation : nullptr, {}};
  if (ready) context.pointerBoardPosition = toOffset(ready->transformation.toBoardVector(coordinatesToVector4(d_->pressLocal)));
  return context;
}

bool Board::offerToGestureSurface(QMouseEvent& event) {
  if (!d_->gestureSurface) return false;
  QMouseEvent copy(event.type(), event.position(), event.scenePosition(), event.globalPosition(), event.button(),
                   event.buttons(), event.modifiers(), event.pointingDevice());
  copy.setAccepted(true);
  QCoreApplication::sendEvent(d_->gestureSurface, &copy);
  return copy.isAccepted();
}

void Board::mousePressEvent(QMouseEvent* event) {
  grabbing_ = true;
  const auto* ready = std::get_if<BoardReady>(&bloc_->state());
  d_->mode = Private::Mode::board;
  d_->target.reset();
  d_->gestureSurface = nullptr;
  d_->panning = false;
  d_->movedBeyondSlop = false;
  d_->pressLocal = event->position();
  d_->pressGlobal = event->globalPosition();
  d_->lastLocal = event->position();
  d_->pressButtons = buttonMask(event->buttons());
  if (ready) {
    const QPointF boardPoint = toOffset(ready->transformation.toBoardVector(coordinatesToVector4(event->position())));
    for (auto it = d_->sorted.rbegin(); it != d_->sorted.rend(); ++it) {
      const auto& component = *it;
      if (!component->hits(boardPoint, ready->transformation)) continue;
      if (const auto* sender = dynamic_cast<const CanvasTouchesSenderBoardComponent*>(component.get())) {
        // The gesture layer lets the search go on below it when it does not want the press.
        auto surface = d_->surfaces.find(sender->key().get());
        if (surface != d_->surfaces.end() && surface->second) {
          d_->gestureSurface = surface->second;
          if (offerToGestureSurface(*event)) {
            d_->mode = Private::Mode::gestureLayer;
            break;
          }
          d_->gestureSurface = nullptr;
        }
        continue;
      }
      if (component->takesTap() || component->takesPan(d_->pressButtons)) {
        d_->mode = Private::Mode::component;
        d_->target = component;
      }
      break;
    }
  }
  if (d_->mode == Private::Mode::board) bloc_->onScaleStart();
  // A component with a cursor of its own keeps it while pressed.
  const auto own = d_->target ? d_->target->cursor() : std::nullopt;
  setCursor(own.value_or(Qt::ClosedHandCursor));
  event->accept();
}

void Board::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second press: the gesture layer tells double taps apart itself.
  mousePressEvent(event);
}

void Board::mouseMoveEvent(QMouseEvent* event) {
  if (!grabbing_) {
    // Hover: the gesture layer may follow the pointer; the cursor follows the component below.
    if (!d_->surfaces.empty()) {
      for (auto& [key, surface] : d_->surfaces) {
        if (!surface) continue;
        d_->gestureSurface = surface;
        offerToGestureSurface(*event);
      }
      d_->gestureSurface = nullptr;
    }
    updateCursor(event->position());
    return;
  }
  const QPointF delta = event->position() - d_->lastLocal;
  if (QLineF(d_->pressLocal, event->position()).length() >= kTapSlop) d_->movedBeyondSlop = true;
  switch (d_->mode) {
    case Private::Mode::gestureLayer:
      offerToGestureSurface(*event);
      break;
    case Private::Mode::component: {
      const auto context = inputContext();
      if (!d_->panning) {
        if (QLineF(d_->pressLocal, event->position()).length() < kTapSlop) break;
        if (!d_->target->takesPan(d_->pressButtons)) {
          // A drag the component does not take pans the board.
          d_->mode = Private::Mode::board;
          d_->target.reset();
          bloc_->onScaleStart();
          bloc_->onScaleUpdate(event->position() - d_->pressLocal, event->position(), 1.0);
          break;
        }
        d_->panning = true;
        d_->target->onPanStart(context, {d_->pressGlobal, d_->pressLocal}, d_->pressButtons);
        d_->target->onPanUpdate(context, {event->globalPosition(), event->position() - d_->pressLocal});
      } else {
        d_->target->onPanUpdate(context, {event->globalPosition(), delta});
      }
      break;
    }
    case Private::Mode::board:
      bloc_->onScaleUpdate(delta, event->position(), 1.0);
      break;
    case Private::Mode::none:
      break;
  }
  d_->lastLocal = event->position();
}

void Board::mouseReleaseEvent(QMouseEvent* event) {
  grabbing_ = false;
  switch (d_->mode) {
    case Private::Mode::gestureLayer:
      offerToGestureSurface(*event);
      break;
    case Private::Mode::component:
      if (d_->panning) {
        d_->target->onPanEnd(inputContext());
      } else if (d_->target->takesTap()) {
        d_->target->onTap(inputContext());
      }
      break;
    case Private::Mode::board:
      if (!d_->movedBeyondSlop && onUnclaimedTap_) {
        auto callback = onUnclaimedTap_;
        callback();
      }
      break;
    default:
      break;
  }
  d_->mode = Private::Mode::none;
  d_->target.reset();
  d_->gestureSurface = nullptr;
  d_->panning = false;
  updateCursor(event->position());
}

QPointF boardScrollDelta(const QWheelEvent& event) {
  const double dy = !event.pixelDelta().isNull() ? -event.pixelDelta().y() : -event.angleDelta().y() * 100.0 / 120.0;
  return {0, dy};
}

void Board::wheelEvent(QWheelEvent* event) {
  if (!bloc_->zoomSupported()) {
    event->ignore();
    return;
  }
  bloc_->onPointerScroll(event->globalPosition(), boardScrollDelta(*event));
  event->accept();
}

bool Board::event(QEvent* event) {
  if (event->type() == QEvent::Leave && !grabbing_) {
    setCursor(config_.defaultCursor.value_or(Qt::OpenHandCursor));
    setHovered(nullptr, {});
  }
  return QWidget::event(event);
}

std::optional<QRect> Board::enclosingBoardWindow(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const auto* board = dynamic_cast<const Board*>(w);
    if (!board || !std::holds_alternative<BoardReady>(board->bloc().state())) continue;
    return QRect(board->mapToGlobal(QPoint(0, 0)), board->size());
  }
  return std::nullopt;
}

void Board::updateCursor(QPointF localPosition) {
  const Qt::CursorShape fallback = grabbing_ ? Qt::ClosedHandCursor : config_.defaultCursor.value_or(Qt::OpenHandCursor);
  const auto* ready = std::get_if<BoardReady>(&bloc_->state());
  if (!ready || grabbing_) {
    setCursor(fallback);
    return;
  }
  const QPointF boardPoint = toOffset(ready->transformation.toBoardVector(coordinatesToVector4(localPosition)));
  for (auto it = d_->sorted.rbegin(); it != d_->sorted.rend(); ++it) {
    if (dynamic_cast<const CanvasTouchesSenderBoardComponent*>(it->get())) continue;
    if (!(*it)->hits(boardPoint, ready->transformation)) continue;
    setHovered(*it, boardPoint);
    setCursor((*it)->cursor().value_or(fallback));
    const auto tooltip = (*it)->tooltipAt(boardPoint, ready->transformation);
    if (tooltip) {
      QToolTip::showText(mapToGlobal(localPosition.toPoint()), *tooltip, this);
    } else {
      QToolTip::hideText();
    }
    return;
  }
  QToolTip::hideText();
  setHovered(nullptr, boardPoint);
  setCursor(fallback);
}

void Board::setHovered(const BoardComponentPtr& component, QPointF boardPoint) {
  auto previous = d_->hovered;
  d_->hovered = component;
  if (previous == component) return;
  if (previous && component && previous->sameHoverTarget(*component)) return;
  auto context = inputContext();
  context.pointerBoardPosition = boardPoint;
  // Either call may rebuild the component list; the components are held here until done.
  if (previous) previous->onHoverExit(context);
  if (component) component->onHoverEnter(context);
}

}  // namespace board
