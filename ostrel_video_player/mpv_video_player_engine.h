#pragma once
// One libmpv player: created paused and idle, kept open at the end of a file, 5 s network
// time-out, a 32 MiB demuxer cache each way, a protocol whitelist, no on-screen controller,
// error-level logging. No video track plays until a video output is attached.
#include <QObject>
#include <QPointer>

#include "ostrel_video_player/video_player_engine.h"

struct mpv_handle;
struct mpv_render_context;

namespace ostrel_video_player {

class MpvVideoPlayerEngine final : public QObject, public VideoPlayerEngine {
  Q_OBJECT
 public:
  // Throws std::runtime_error when libmpv cannot make a player.
  MpvVideoPlayerEngine();
  ~MpvVideoPlayerEngine() override;

  void setEventListener(std::function<void(const VideoEngineEvent&)> listener) override { listener_ = std::move(listener); }
  const VideoEngineProperties& properties() const override { return props_; }
  void loadFile(const QString& url, const QMap<QString, QString>& headers, bool startPlaying) override;
  void loadPlaylist(const QStringList& urls, bool startPlaying) override;
  void setPaused(bool paused) override;
  void seekAbsolute(double seconds) override;
  void setSpeed(double speed) override;
  void setVolume(double volume) override;
  void setLoopFile(bool loop) override;
  void setLoopPlaylist(bool loop) override;
  void setPlaylistPos(int index) override;
  void attachNullVideoOutput() override;

  // For the view's render context.
  mpv_handle* handle() const { return mpv_; }
  // Selects the video track for a render-API output ("libmpv").
  void attachRenderOutput();

 private:
  void drainEvents();
  void setOption(const char* name, const QString& value);
  void setProperty(const char* name, const QString& value);
  void command(std::initializer_list<QByteArray> args);
  void emitEvent(const VideoEngineEvent& event) {
    if (listener_) listener_(event);
  }

  mpv_handle* mpv_ = nullptr;
  VideoEngineProperties props_;
  std::function<void(const VideoEngineEvent&)> listener_;
};

}  // namespace ostrel_video_player
