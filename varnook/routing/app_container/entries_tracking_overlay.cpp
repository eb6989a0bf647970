#include "varnook/routing/app_container/entries_tracking_overlay.h"

namespace varnook::routing {

EntriesTrackingOverlay::EntriesTrackingOverlay(QWidget* host) : QObject(host) {
  setObjectName("jx-entries-tracking-overlay");
}

EntriesTrackingOverlay* EntriesTrackingOverlay::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* overlay = w->findChild<EntriesTrackingOverlay*>(QString(), Qt::FindDirectChildrenOnly)) return overlay;
  }
  return nullptr;
}

void EntriesTrackingOverlay::insertAll(const std::vector<QWidget*>& entries) {
  for (QWidget* entry : entries) {
    if (entry) tracked_.emplace_back(entry);
  }
}

void EntriesTrackingOverlay::removeAllWhere(const std::function<bool(QWidget*)>& test) {
  const auto copy = tracked_;
  for (const auto& entry : copy) {
    if (!entry || !test(entry)) continue;
    std::erase_if(tracked_, [&](const QPointer<QWidget>& t) { return t == entry; });
    entry->close();
    entry->deleteLater();
  }
  std::erase_if(tracked_, [](const QPointer<QWidget>& t) { return t.isNull(); });
}

std::size_t EntriesTrackingOverlay::trackedCount() const {
  std::size_t n = 0;
  for (const auto& t : tracked_) n += t ? 1 : 0;
  return n;
}

}  // namespace varnook::routing
