#include "ostrel_common/multi_windows/multi_window_placement.h"

#include <algorithm>

namespace ostrel_common {

namespace {

using Ptr = MultiWindowTreeNodePtr;
using O = MultiWindowElementOrientation;
constexpr double kFull = 8;
constexpr double kEdge = 20;

std::vector<Ptr> shownChildren(const Ptr& node) {
  std::vector<Ptr> out;
  if (!node) return out;
  for (const auto& c : node->children()) {
    if (!c->allContentNodesMinimized()) out.push_back(c);
  }
  return out;
}

struct Walker {
  const MultiWindowLayoutControllerState& state;
  MultiWindowPlacement& out;
  bool dragging() const { return state.dragInfo.has_value(); }

  void walk(const Ptr& node, const Ptr& parent, const QRectF& rect, bool hidden, const QRectF& parentRect) {
    if (node->isContainerNode()) {
      double total = 0;
      for (const auto& c : node->children()) {
        if (!c->allContentNodesMinimized()) total += c->rate();
      }
      if (total == 0) total = 1;
      const bool horizontal = node->def().orientation == O::horizontal;
      double cursor = horizontal ? rect.left() : rect.top();
      for (const auto& c : node->children()) {
        const double share = c->rate() / total;
        const QRectF childRect = horizontal ? QRectF(cursor, rect.top(), share * rect.width(), rect.height())
                                            : QRectF(rect.left(), cursor, rect.width(), share * rect.height());
        const bool childHidden = hidden || c->allContentNodesMinimized();
        walk(c, node, childRect, childHidden, rect);
        if (!childHidden) cursor += horizontal ? childRect.width() : childRect.height();
      }
    } else {
      addSlot(node, rect, hidden);
    }
    addInteractionAreas(node, parent, rect, hidden, parentRect);
  }

  void addSlot(const Ptr& node, const QRectF& rect, bool hidden) {
    MultiWindowSlot slot{node, rect, hidden};
    const bool isFullScreen = state.fullScreenNode && state.fullScreenNode->uid() == node->uid();
    const bool isDragged = dragging() && state.dragInfo->draggedNode->uid() == node->uid();
    slot.filler = isFullScreen || isDragged;
    slot.offscreen = hidden || state.fullScreenNode != nullptr;
    out.windowSlots.push_back(slot);
    if (slot.filler || slot.offscreen || !dragging()) return;
    for (auto kind : {MultiWindowDropZoneKind::splitHalf, MultiWindowDropZoneKind::addToEdge}) {
      for (auto side : {WindowSide::left, WindowSide::top, WindowSide::right, WindowSide::bottom}) {
        windowZones.push_back({kind, side, node->def().elementId, std::nullopt, rect});
      }
    }
  }

  void addInteractionAreas(const Ptr& node, const Ptr& parent, const QRectF& rect, bool hidden,
                           const QRectF& parentRect) {
    if (hidden) return;
    if (!dragging()) {
      if (!parent || state.fullScreenNode) return;
      const auto shown = shownChildren(parent);
      const auto it = std::find_if(shown.begin(), shown.end(), [&](const Ptr& c) { return c->uid() == node->uid(); });
      if (shown.size() < 2 || it == shown.end()) return;
      const auto i = static_cast<std::size_t>(it - shown.begin());
      const O axis = parent->def().orientation;
      const double t = kMultiWindowResizeHandleThickness;
      if (i > 0) {
        const QRectF strip = axis == O::vertical ? QRectF(rect.left(), rect.top(), rect.width(), t)
                                                 : QRectF(rect.left(), rect.top(), t, rect.height());
        out.handles.push_back({node, shown[i - 1], axis, strip, parentRect});
      }
      if (i + 1 < shown.size()) {
        const QRectF strip = axis == O::vertical ? QRectF(rect.left(), rect.bottom() - t, rect.width(), t)
                                                 : QRectF(rect.right() - t, rect.top(), t, rect.height());
        out.handles.push_back({node, shown[i + 1], axis, strip, parentRect});
      }
      return;
    }
    const QString& id = node->def().elementId;
    if (!parent) {
      for (auto side : {WindowSide::left, WindowSide::right, WindowSide::top, WindowSide::bottom}) {
        fullLengthZones.push_back({MultiWindowDropZoneKind::fullLength, side, id, std::nullopt, rect});
      }
      return;
    }
    const auto shown = shownChildren(parent);
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const Ptr& c) { return c->uid() == node->uid(); });
    if (it == shown.end()) return;
    const auto i = static_cast<std::size_t>(it - shown.begin());
    const bool horizontal = parent->def().orientation == O::horizontal;
    const bool hasPrevious = i > 0, hasNext = i + 1 < shown.size();
    auto add = [&](WindowSide side, const Ptr& neighbour) {
      fullLengthZones.push_back({MultiWindowDropZoneKind::fullLength, side, id, neighbour->def().elementId, rect});
    };
    if (horizontal && hasPrevious) add(WindowSide::left, shown[i - 1]);
    if (horizontal && hasNext) add(WindowSide::right, shown[i + 1]);
    if (!horizontal && hasPrevious) add(WindowSide::top, shown[i - 1]);
    if (!horizontal && hasNext) add(WindowSide::bottom, shown[i + 1]);
  }

  std::vector<MultiWindowDropZone> windowZones, fullLengthZones;
};

}  // namespace

QPolygonF multiWindowZonePolygon(MultiWindowDropZoneKind kind, WindowSide side, const QSizeF& size) {
  const double w = size.width(), h = size.height();
  QPolygonF p;
  switch (kind) {
    case MultiWindowDropZoneKind::fullLength:
      switch (side) {
        case WindowSide::left: p << QPointF(kFull, h - kFull) << QPointF(0, h) << QPointF(0, 0) << QPointF(kFull, kFull); break;
        case WindowSide::top: p << QPointF(kFull, kFull) << QPointF(0, 0) << QPointF(w, 0) << QPointF(w - kFull, kFull); break;
        case WindowSide::right:
          p << QPointF(w - kFull, kFull) << QPointF(w, 0) << QPointF(w, h) << QPointF(w - kFull, h - kFull);
          break;
        case WindowSide::bottom:
          p << QPointF(w - kFull, h - kFull) << QPointF(w, h) << QPointF(0, h) << QPointF(kFull, h - kFull);
          break;
      }
      break;
    case MultiWindowDropZoneKind::addToEdge:
      switch (side) {
        case WindowSide::left:
          p << QPointF(kEdge, h - kEdge) << QPointF(kFull, h - kFull) << QPointF(kFull, kFull) << QPointF(kEdge, kEdge);
          break;
        case WindowSide::top:
          p << QPointF(kEdge, kEdge) << QPointF(kFull, kFull) << QPointF(w - kFull, kFull) << QPointF(w - kEdge, kEdge);
          break;
        case WindowSide::right:
          p << QPointF(w - kEdge, kEdge) << QPointF(w - kFull, kFull) << QPointF(w - kFull, h - kFull)
            << QPointF(w - kEdge, h - kEdge);
          break;
        case WindowSide::bottom:
          p << QPointF(w - kEdge, h - kEdge) << QPointF(w - kFull, h - kFull) << QPointF(kFull, h - kFull)
            << QPointF(kEdge, h - kEdge);
          break;
      }
      break;
    case MultiWindowDropZoneKind::splitHalf: {
      const QPointF centre(w / 2, h / 2);
      switch (side) {
        case WindowSide::left: p << centre << QPointF(kEdge, h - kEdge) << QPointF(kEdge, kEdge); break;
        case WindowSide::top: p << centre << QPointF(kEdge, kEdge) << QPointF(w - kEdge, kEdge); break;
        case WindowSide::right: p << centre << QPointF(w - kEdge, kEdge) << QPointF(w - kEdge, h - kEdge); break;
        case WindowSide::bottom: p << centre << QPointF(w - kEdge, h - kEdge) << QPointF(kEdge, h - kEdge); break;
      }
      break;
    }
  }
  if (!p.isEmpty()) p << p.first();
  return p;
}

QRectF multiWindowZoneHighlight(MultiWindowDropZoneKind kind, WindowSide side, const QSizeF& size) {
  const double w = size.width(), h = size.height();
  if (kind == MultiWindowDropZoneKind::splitHalf) {
    const QPolygonF p = multiWindowZonePolygon(kind, side, size);
    const QPointF a = p[1], b = p[2];
    const double left = std::min({a.x() - kEdge, b.x() - kEdge, w / 2});
    const double top = std::min({a.y() - kEdge, b.y() - kEdge, h / 2});
    const double right = std::max({a.x() + kEdge, b.x() + kEdge, w / 2});
    const double bottom = std::max({a.y() + kEdge, b.y() + kEdge, h / 2});
    return QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  const double band = kind == MultiWindowDropZoneKind::fullLength ? kFull : kEdge;
  switch (side) {
    case WindowSide::left: return {0, 0, band, h};
    case WindowSide::top: return {0, 0, w, band};
    case WindowSide::right: return {w - band, 0, band, h};
    case WindowSide::bottom: return {0, h - band, w, band};
  }
  return {};
}

bool FullLengthPatternZoneUnderCursorNotifier::highlights(const MultiWindowDropZone& zone) const {
  if (!current_) return false;
  if (current_->first == zone.elementId && current_->second == zone.side) return true;
  return zone.neighbourId && current_->first == *zone.neighbourId && current_->second == opposite(zone.side);
}

QPolygonF MultiWindowDropZone::polygon() const {
  return multiWindowZonePolygon(kind, side, rect.size()).translated(rect.topLeft());
}

QRectF MultiWindowDropZone::highlight() const {
  return multiWindowZoneHighlight(kind, side, rect.size()).translated(rect.topLeft());
}

MultiWindowPlacement placeMultiWindowLayout(const MultiWindowLayoutControllerState& state, const QSizeF& size) {
  MultiWindowPlacement out;
  if (!state.elements || state.elements->children().empty()) {
    out.empty = true;
    return out;
  }
  Walker walker{state, out};
  walker.walk(state.elements, nullptr, QRectF(QPointF(0, 0), size), false, QRectF());
  out.zones = std::move(walker.windowZones);
  out.zones.insert(out.zones.end(), walker.fullLengthZones.begin(), walker.fullLengthZones.end());
  return out;
}

int multiWindowZoneAt(const std::vector<MultiWindowDropZone>& zones, const QPointF& point) {
  for (int i = static_cast<int>(zones.size()) - 1; i >= 0; --i) {
    if (zones[static_cast<std::size_t>(i)].polygon().containsPoint(point, Qt::OddEvenFill)) return i;
  }
  return -1;
}

}  // namespace ostrel_common
