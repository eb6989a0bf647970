#pragma once
// Places a synchronised playback group over a part of the widget tree: video views and charts
// below the host find it with `of` and join it.
#include <QObject>
#include <memory>

#include "ostrel_common/playback_sync/sync_playback_cubit.h"

class QWidget;

namespace ostrel_common {

class SyncPlaybackScope : public QObject {
  Q_OBJECT
 public:
  // The scope becomes a child of `host` and lives as long as it does.
  static SyncPlaybackScope* install(QWidget* host, std::shared_ptr<SyncPlaybackCubit> group);
  // The group of the nearest scope at or above `context`; null without one.
  static std::shared_ptr<SyncPlaybackCubit> of(const QWidget* context);
  const std::shared_ptr<SyncPlaybackCubit>& group() const { return group_; }

 private:
  SyncPlaybackScope(QWidget* host, std::shared_ptr<SyncPlaybackCubit> group);
  std::shared_ptr<SyncPlaybackCubit> group_;
};

}  // namespace ostrel_common
