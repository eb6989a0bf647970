#pragma once
// The control bar under synchronised players: a timeline slider between the current and the
// total time, and speed, skip 15 s, frame step and play/pause buttons, optionally looping and a
// frame counter. It holds no playback state: the caller hands it a snapshot and callbacks.
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel_ui_kit {
class UIKitVideoTimelineSlider;
}

namespace ostrel_common {

// "mm:ss.mmm": minutes at least two digits, negative counts as zero.
QString formatMillisecondsToTimestamp(std::int64_t ms);
QString formatDurationToTimestamp(std::chrono::milliseconds duration);
enum class TransportGlyph { play, pause, stop };
// A play triangle, pause bars or stop square of height `size` centred on `centre`, in the
// painter's brush.
void paintTransportGlyph(QPainter& painter, const QPointF& centre, TransportGlyph glyph, double size = 16);

// A play, pause or stop button drawn as its glyph, faded while disabled.
class TransportGlyphButton : public QWidget {
  Q_OBJECT
 public:
  TransportGlyphButton(TransportGlyph glyph, std::function<void()> action, QWidget* parent = nullptr, double glyphSize = 14);
  void setGlyph(TransportGlyph glyph);
  TransportGlyph glyph() const { return glyph_; }
  QSize sizeHint() const override { return {36, 36}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TransportGlyph glyph_;
  std::function<void()> action_;
  double size_;
};

// A speed as its shortest decimal with at least one decimal, and "x": "1.0x", "0.25x".
QString playbackSpeedLabel(double speed);

// A borderless icon button of the kit with a tooltip, at least 36 × 36.
QWidget* playbackIconButton(const char* icon, const QString& tooltip, std::function<void()> action, QWidget* parent);

namespace playback_controls_detail {
// "01:05.250" → "1:05", "75:03.000" → "1:15:03"; other shapes unchanged.
QString formatTimeCompact(const QString& text);
// The time at `fraction` of `totalTimeText`, or `currentTimeText` when that does not read.
QString formatProgressToTime(double fraction, const QString& totalTimeText, const QString& currentTimeText);
QString formatFrameCounter(int currentFrame, int totalFrames);
int frameCounterWidth(int totalFrames);
}  // namespace playback_controls_detail

struct PlaybackControlsState {
  bool isPlaying = false;
  bool isPlayingBackward = false;
  double progress = 0;
  double playbackSpeed = 1.0;
  bool isLooping = false;
  int currentFrame = 0;
  int totalFrames = 0;
  QString currentTimeText;
  QString totalTimeText;
  std::chrono::milliseconds totalDuration{0};
};

struct PlaybackControlsConfig {
  bool showLoopButton = false;
  bool showFrameCounter = false;
};

class PlaybackControls : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void(double)> onSeek;
    std::function<void()> onSeekStart;
    std::function<void(double)> onSeekEnd;
    std::function<void()> onPlayPause;
    std::function<void()> onPreviousFrame;
    std::function<void()> onNextFrame;
    std::function<void()> onSkipBackward;
    std::function<void()> onSkipForward;
    std::function<void(double)> onSpeedChanged;
    std::function<void()> onToggleLoop;
    std::function<void(const QString&)> onCurrentTimeTap;
  };
  PlaybackControls(PlaybackControlsState state, Callbacks callbacks, PlaybackControlsConfig config = {},
                   double height = 100, QWidget* parent = nullptr);
  void setState(PlaybackControlsState state);
  const PlaybackControlsState& state() const { return state_; }
  static const std::vector<double>& speeds();

  QString currentTimeShown() const;
  QString totalTimeShown() const;
  QString frameCounterShown() const;
  bool showsPauseIcon() const { return state_.isPlaying && !state_.isPlayingBackward; }
  // The speed entries of the menu, the current one marked.
  std::vector<std::pair<QString, bool>> speedEntries() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  PlaybackControlsState state_;
  Callbacks callbacks_;
  PlaybackControlsConfig config_;
  bool dragging_ = false;
  double dragValue_ = 0;
  QLabel* current_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* counter_ = nullptr;
  QWidget* playPause_ = nullptr;
  QWidget* loop_ = nullptr;
  QWidget* speed_ = nullptr;
  ostrel_ui_kit::UIKitVideoTimelineSlider* slider_ = nullptr;
};

}  // namespace ostrel_common
