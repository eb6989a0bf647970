#pragma once
// What the video controller needs of a media player: commands, the observed properties and
// the events. MpvVideoPlayerEngine is the libmpv one; tests may give their own.
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ostrel_video_player {

struct VideoEngineProperties {
  double timePos = 0;        // seconds
  double duration = 0;       // seconds
  bool paused = true;
  bool pausedForCache = false;
  double demuxerCacheTime = 0;
  double volume = 100;       // 0 to 100
  double speed = 1;
  int playlistPos = 0;
  int width = 0;
  int height = 0;
  bool eofReached = false;
};

struct VideoEngineEvent {
  enum class Kind { property, endOfFile, error };
  Kind kind = Kind::property;
  bool eof = false;   // endOfFile
  QString errorText;  // error
};

class VideoPlayerEngine {
 public:
  virtual ~VideoPlayerEngine() = default;
  // Events arrive on the UI thread.
  virtual void setEventListener(std::function<void(const VideoEngineEvent&)> listener) = 0;
  virtual const VideoEngineProperties& properties() const = 0;
  // Throws std::runtime_error when the player refuses the command.
  virtual void loadFile(const QString& url, const QMap<QString, QString>& headers, bool startPlaying) = 0;
  // Opens the files as one playlist from its first entry.
  virtual void loadPlaylist(const QStringList& urls, bool startPlaying) = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void seekAbsolute(double seconds) = 0;
  virtual void setSpeed(double speed) = 0;
  virtual void setVolume(double volume) = 0;
  virtual void setLoopFile(bool loop) = 0;
  virtual void setLoopPlaylist(bool loop) = 0;
  virtual void setPlaylistPos(int index) = 0;
  // Frames go nowhere but the video track plays (for players without a view).
  virtual void attachNullVideoOutput() = 0;
};

using VideoPlayerEngineFactory = std::function<std::unique_ptr<VideoPlayerEngine>()>;

}  // namespace ostrel_video_player
