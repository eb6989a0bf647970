#include "ostrel_common/playback_sync/sync_playback_scope.h"

#include <QWidget>

namespace ostrel_common {

SyncPlaybackScope::SyncPlaybackScope(QWidget* host, std::shared_ptr<SyncPlaybackCubit> group)
    : QObject(host), group_(std::move(group)) {}

SyncPlaybackScope* SyncPlaybackScope::install(QWidget* host, std::shared_ptr<SyncPlaybackCubit> group) {
  return new SyncPlaybackScope(host, std::move(group));
}

std::shared_ptr<SyncPlaybackCubit> SyncPlaybackScope::of(const QWidget* context) {
  for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    if (auto* scope = w->findChild<SyncPlaybackScope*>(QString(), Qt::FindDirectChildrenOnly)) return scope->group();
  }
  return nullptr;
}

}  // namespace ostrel_common
