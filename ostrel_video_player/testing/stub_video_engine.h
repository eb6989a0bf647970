#pragma once
// A player engine that does nothing but hold its properties: the base of the engines that
// tests and picture tools script.
#include <stdexcept>

#include "ostrel_video_player/video_player_engine.h"

namespace ostrel_video_player::testing {

class StubVideoEngine : public VideoPlayerEngine {
 public:
  void setEventListener(std::function<void(const VideoEngineEvent&)> l) override { listener = std::move(l); }
  const VideoEngineProperties& properties() const override { return props; }
  void loadFile(const QString& url, const QMap<QString, QString>&, bool startPlaying) override {
    if (failLoad) throw std::runtime_error("cannot open " + url.toStdString());
    loaded = url;
    props.paused = !startPlaying;
  }
  void loadPlaylist(const QStringList& urls, bool startPlaying) override {
    if (failLoad) throw std::runtime_error("cannot open the playlist");
    playlist = urls;
    props.paused = !startPlaying;
  }
  void setPaused(bool paused) override { props.paused = paused; }
  void seekAbsolute(double seconds) override { seeks.push_back(seconds); }
  void setSpeed(double speed) override { props.speed = speed; }
  void setVolume(double volume) override { props.volume = volume; }
  void setLoopFile(bool loop) override { loopFile = loop; }
  void setLoopPlaylist(bool loop) override { loopPlaylist = loop; }
  void setPlaylistPos(int index) override {
    props.playlistPos = index;
    entryJumps.push_back(index);
  }
  void attachNullVideoOutput() override {}
  void fire(const VideoEngineEvent& e) {
    if (listener) listener(e);
  }

  VideoEngineProperties props;
  std::function<void(const VideoEngineEvent&)> listener;
  QString loaded;
  std::vector<double> seeks;
  bool loopFile = false;
  bool loopPlaylist = false;
  QStringList playlist;
  std::vector<int> entryJumps;
  bool failLoad = false;
};

}  // namespace ostrel_video_player::testing
