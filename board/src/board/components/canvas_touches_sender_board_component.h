#pragma once
// Lays an editor's gesture layer over the part of the board that is visible. The board makes an
// input surface for the key (a child view covering the board) and tells the key's owner, which
// puts its gesture layer on it; the board then offers that surface the pointer whenever no
// component above this one is hit. What the gesture layer does not take, the board takes.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "board/src/board/models/board_component.h"

namespace board {

// Identifies one gesture layer across rebuilds of the component list.
struct GestureLayerKey {
  explicit GestureLayerKey(std::string label, std::function<void(QWidget& surface)> onSurfaceCreated = {})
      : label(std::move(label)), onSurfaceCreated(std::move(onSurfaceCreated)) {}
  std::string label;
  std::function<void(QWidget& surface)> onSurfaceCreated;
  QPointer<QWidget> surface;
};

class CanvasTouchesSenderBoardComponent : public BoardComponent {
 public:
  // Above the figures, below the handles: handles keep their own drags, and a tool that draws
  // over figures gets the pointer before the figures do.
  static constexpr double kLayer = 10;

  explicit CanvasTouchesSenderBoardComponent(std::shared_ptr<GestureLayerKey> key) : key_(std::move(key)) {}
  const std::shared_ptr<GestureLayerKey>& key() const { return key_; }
  double layer() const override { return kLayer; }
  void paint(QPainter&, const BoardPaintContext&) const override {}
  // The whole visible board.
  bool hits(QPointF, const BoardTransformation&) const override { return true; }

 protected:
  bool sameFields(const BoardComponent& other) const override {
    return key_ == static_cast<const CanvasTouchesSenderBoardComponent&>(other).key_;
  }

 private:
  std::shared_ptr<GestureLayerKey> key_;
};

}  // namespace board
