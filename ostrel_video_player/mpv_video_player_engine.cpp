#include "ostrel_video_player/mpv_video_player_engine.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <clocale>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace ostrel_video_player {

namespace {

enum PropertyId : std::uint64_t {
  kTimePos = 1,
  kDuration,
  kPause,
  kPausedForCache,
  kDemuxerCacheTime,
  kVolume,
  kSpeed,
  kPlaylistPos,
  kWidth,
  kHeight,
  kEofReached,
};

void check(int status, const char* what) {
  if (status < 0) throw std::runtime_error(std::string(what) + ": " + mpv_error_string(status));
}

}  // namespace

MpvVideoPlayerEngine::MpvVideoPlayerEngine() {
  // libmpv parses numbers with the C locale only.
  std::setlocale(LC_NUMERIC, "C");
  mpv_ = mpv_create();
  if (!mpv_) throw std::runtime_error("libmpv could not create a player");
  setOption("pause", "yes");
  setOption("idle", "yes");
  setOption("keep-open", "yes");
  setOption("network-timeout", "5");
  setOption("demuxer-max-bytes", "33554432");
  setOption("demuxer-max-back-bytes", "33554432");
  setOption("demuxer-lavf-o", "protocol_whitelist=[udp,rtp,tcp,tls,data,file,http,https,crypto]");
  setOption("osc", "no");
  setOption("osd-level", "0");
  setOption("terminal", "no");
  setOption("input-default-bindings", "no");
  setOption("audio-display", "no");
  setOption("vid", "no");
  setOption("vo", "null");
  check(mpv_request_log_messages(mpv_, "error"), "log level");
  check(mpv_initialize(mpv_), "initialise");
  const struct {
    PropertyId id;
    const char* name;
    mpv_format format;
  } observed[] = {{kTimePos, "time-pos", MPV_FORMAT_DOUBLE},       {kDuration, "duration", MPV_FORMAT_DOUBLE},
                  {kPause, "pause", MPV_FORMAT_FLAG},             {kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
                  {kDemuxerCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE},
                  {kVolume, "volume", MPV_FORMAT_DOUBLE},         {kSpeed, "speed", MPV_FORMAT_DOUBLE},
                  {kPlaylistPos, "playlist-pos", MPV_FORMAT_INT64}, {kWidth, "width", MPV_FORMAT_INT64},
                  {kHeight, "height", MPV_FORMAT_INT64},          {kEofReached, "eof-reached", MPV_FORMAT_FLAG}};
  for (const auto& o : observed) check(mpv_observe_property(mpv_, o.id, o.name, o.format), o.name);
  // libmpv wakes us on its own thread; the events are read on the UI thread.
  QPointer<MpvVideoPlayerEngine> self(this);
  mpv_set_wakeup_callback(
      mpv_,
      [](void* data) {
        auto* engine = static_cast<MpvVideoPlayerEngine*>(data);
        QMetaObject::invokeMethod(engine, [engine] { engine->drainEvents(); }, Qt::QueuedConnection);
      },
      this);
}

MpvVideoPlayerEngine::~MpvVideoPlayerEngine() {
  if (!mpv_) return;
  mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
  mpv_terminate_destroy(mpv_);
  mpv_ = nullptr;
}

void MpvVideoPlayerEngine::setOption(const char* name, const QString& value) {
  check(mpv_set_option_string(mpv_, name, value.toUtf8().constData()), name);
}

void MpvVideoPlayerEngine::setProperty(const char* name, const QString& value) {
  check(mpv_set_property_string(mpv_, name, value.toUtf8().constData()), name);
}

void MpvVideoPlayerEngine::command(std::initializer_list<QByteArray> args) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.constData());
  argv.push_back(nullptr);
  check(mpv_command(mpv_, argv.data()), argv.front());
}

void MpvVideoPlayerEngine::loadFile(const QString& url, const QMap<QString, QString>& headers, bool startPlaying) {
  QStringList fields;
  for (auto it = headers.begin(); it != headers.end(); ++it) fields << it.key() + QStringLiteral(": ") + it.value();
  // Each header is one list item; the list is given whole so no header text is parsed as syntax.
  mpv_node_list list{};
  std::vector<QByteArray> storage;
  std::vector<mpv_node> items;
  for (const auto& f : fields) storage.push_back(f.toUtf8());
  for (auto& s : storage) {
    mpv_node n{};
    n.format = MPV_FORMAT_STRING;
    n.u.string = s.data();
    items.push_back(n);
  }
  list.num = static_cast<int>(items.size());
  list.values = items.data();
  mpv_node node{};
  node.format = MPV_FORMAT_NODE_ARRAY;
  node.u.list = &list;
  check(mpv_set_property(mpv_, "http-header-fields", MPV_FORMAT_NODE, &node), "http-header-fields");
  setPaused(!startPlaying);
  command({"loadfile", url.toUtf8(), "replace"});
}

void MpvVideoPlayerEngine::loadPlaylist(const QStringList& urls, bool startPlaying) {
  setPaused(!startPlaying);
  for (int i = 0; i < urls.size(); ++i) command({"loadfile", urls[i].toUtf8(), i == 0 ? "replace" : "append"});
}

void MpvVideoPlayerEngine::setPaused(bool paused) { setProperty("pause", paused ? "yes" : "no"); }

void MpvVideoPlayerEngine::seekAbsolute(double seconds) {
  command({"seek", QByteArray::number(seconds, 'f', 3), "absolute+exact"});
}

void MpvVideoPlayerEngine::setSpeed(double speed) { setProperty("speed", QString::number(speed, 'f', 4)); }

void MpvVideoPlayerEngine::setVolume(double volume) { setProperty("volume", QString::number(volume, 'f', 2)); }

void MpvVideoPlayerEngine::setLoopFile(bool loop) { setProperty("loop-file", loop ? "inf" : "no"); }

void MpvVideoPlayerEngine::setLoopPlaylist(bool loop) { setProperty("loop-playlist", loop ? "inf" : "no"); }

void MpvVideoPlayerEngine::setPlaylistPos(int index) { setProperty("playlist-pos", QString::number(index)); }

void MpvVideoPlayerEngine::attachNullVideoOutput() {
  setProperty("vo", "null");
  setProperty("vid", "auto");
}

void MpvVideoPlayerEngine::attachRenderOutput() {
  setProperty("vo", "libmpv");
  setProperty("vid", "auto");
}

void MpvVideoPlayerEngine::drainEvents() {
  while (mpv_) {
    mpv_event* event = mpv_wait_event(mpv_, 0);
    if (!event || event->event_id == MPV_EVENT_NONE) return;
    switch (event->event_id) {
      case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* p = static_cast<mpv_event_property*>(event->data);
        const bool has = p->format != MPV_FORMAT_NONE && p->data;
        auto asDouble = [&] { return has ? *static_cast<double*>(p->data) : 0.0; };
        auto asFlag = [&] { return has && *static_cast<int*>(p->data) != 0; };
        auto asInt = [&] { return has ? static_cast<int>(*static_cast<std::int64_t*>(p->data)) : 0; };
        switch (event->reply_userdata) {
          case kTimePos: props_.timePos = asDouble(); break;
          case kDuration: props_.duration = asDouble(); break;
          case kPause: props_.paused = asFlag(); break;
          case kPausedForCache: props_.pausedForCache = asFlag(); break;
          case kDemuxerCacheTime: props_.demuxerCacheTime = asDouble(); break;
          case kVolume: props_.volume = asDouble(); break;
          case kSpeed: props_.speed = has ? asDouble() : 1.0; break;
          case kPlaylistPos: props_.playlistPos = asInt(); break;
          case kWidth: props_.width = asInt(); break;
          case kHeight: props_.height = asInt(); break;
          case kEofReached:
            props_.eofReached = asFlag();
            emitEvent({VideoEngineEvent::Kind::endOfFile, props_.eofReached, {}});
            continue;
          default: break;
        }
        emitEvent({VideoEngineEvent::Kind::property, false, {}});
        break;
      }
      case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<mpv_event_end_file*>(event->data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
          emitEvent({VideoEngineEvent::Kind::error, false, QString::fromUtf8(mpv_error_string(end->error))});
        }
        break;
      }
      case MPV_EVENT_SHUTDOWN:
        return;
      default:
        break;
    }
  }
}

}  // namespace ostrel_video_player
