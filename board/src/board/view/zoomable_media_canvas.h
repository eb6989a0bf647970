#pragma once
// A zoomable, pannable frame for one picture (an image or the current video frame): it fits the
// picture into whatever space it gets and keeps fitting it until the user zooms or pans, can
// start from a stored view, and reports the view as a MediaCanvasViewport, which has a short
// text form for page addresses.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "board/src/board/components/image_components.h"
#include "board/src/board/view/board.h"

namespace board {

struct MediaCanvasViewport {
  double scale = 1;
  double x = 0;
  double y = 0;

  // The fitted view.
  static MediaCanvasViewport fit() { return {1, 0, 0}; }
  static MediaCanvasViewport fromBoardTransformation(const BoardTransformation& t);
  // "1.50,-12.3,40.0": scale with two decimals, x and y with one.
  QString serialize() const;
  // None for anything but three finite numbers with a positive scale.
  static std::optional<MediaCanvasViewport> tryParse(const QString& text);
  bool operator==(const MediaCanvasViewport&) const = default;
};

class ZoomableMediaCanvas : public QWidget {
 public:
  struct Config {
    QSizeF mediaSize;
    // Draws the picture at its natural size from the origin.
    WrappingBoardComponentAffectsInitialViewport::Painter child;
    // Identifies the picture the child draws; a new key is a new picture.
    const void* contentKey = nullptr;
    std::function<void(const void* contentKey)> onContentChanged;
    std::optional<MediaCanvasViewport> initialViewport;
    std::function<void(MediaCanvasViewport)> onViewportChanged;
    BoardComponents overlayComponents;
    double maxZoom = 10;
    double minZoom = 0.1;
  };

  explicit ZoomableMediaCanvas(Config config, QWidget* parent = nullptr);
  ~ZoomableMediaCanvas() override;

  // A new picture, overlay list or size.
  void setConfig(Config config);
  BoardBloc& bloc() const { return *bloc_; }
  Board& board() const { return *board_; }
  bool fitMode() const { return fitMode_; }
  // Back to the fitted view; reports (1, 0, 0).
  void resetToFit();

  // The scale limits for a picture in a layout of `layout`.
  static ScaleConfig scaleLimits(QSizeF media, std::optional<QSizeF> layout, double maxZoom, double minZoom);
  // The board rectangle that shows the whole picture centred; none without a size.
  static std::optional<QRectF> centredFit(QSizeF media, QSizeF layout);
  // The board rectangle that the board fits back into the stored view.
  static QRectF viewFromStored(const MediaCanvasViewport& stored, QSizeF layout);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class StackSizeAnchor;
  class MediaContent;
  void handleLayout(QSizeF size);
  void sendComponents(std::optional<BoardViewport> viewport);
  void onState(const BoardState& state);

  Config config_;
  std::shared_ptr<BoardBloc> bloc_;
  Board* board_ = nullptr;
  std::optional<QSizeF> layoutSize_;
  bool fitMode_ = true;
  bool initialViewportApplied_ = false;
  // Views set by the canvas itself are not reported; nothing is before the first layout.
  bool programmaticChange_ = true;
  int programmaticGeneration_ = 0;
  std::optional<Matrix4> lastMatrix_;
  std::optional<std::pair<const void*, QSizeF>> lastContent_;
  platform::Subscription subscription_;
};

}  // namespace board
