#pragma once
// The player's own control strip over the picture: previous and next file of a playlist,
// play/pause, the time, a seek bar, mute and full screen. It only draws and reports; the video
// view decides what each control does (inside a synchronised group it drives the group).
#include <QWidget>
#include <chrono>
#include <functional>

namespace ostrel_video_player {

class VideoControlsOverlay : public QWidget {
  Q_OBJECT
 public:
  enum class Control { previous, playPause, next, seek, mute, fullScreen, none };
  struct Actions {
    std::function<void()> togglePlay;
    std::function<void(int direction)> skip;
    std::function<void(double fraction)> seekToFraction;
    std::function<void()> toggleMute;
    std::function<void()> toggleFullScreen;
  };
  struct Shown {
    bool playing = false;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    bool muted = false;
    bool canSkip = false;  // a playlist
    bool operator==(const Shown&) const = default;
  };
  static constexpr int kHeight = 40;

  explicit VideoControlsOverlay(Actions actions, QWidget* parent = nullptr);
  void setShown(const Shown& shown);
  const Shown& shown() const { return shown_; }
  // The control under `x` (overlay coordinates) and, on the seek bar, the fraction there.
  Control controlAt(double x, double* fraction = nullptr) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  QRectF slot(Control control) const;
  QRectF seekTrack() const;
  Actions actions_;
  Shown shown_;
  bool seeking_ = false;
};

}  // namespace ostrel_video_player
