#pragma once
// Remembers the popups (dialogs, menus, sheets) opened over the current page so that the
// container can close them all when the user moves to another page.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace varnook::routing {

class EntriesTrackingOverlay : public QObject {
  Q_OBJECT
 public:
  explicit EntriesTrackingOverlay(QWidget* host);

  // The overlay of the container enclosing `context`, or null.
  static EntriesTrackingOverlay* of(QWidget* context);

  // Tracks the entries (weakly: a tracked popup that is destroyed elsewhere is simply skipped).
  void insertAll(const std::vector<QWidget*>& entries);
  // Closes and forgets every tracked, still existing entry for which `test` is true.
  void removeAllWhere(const std::function<bool(QWidget*)>& test);
  std::size_t trackedCount() const;

 private:
  std::vector<QPointer<QWidget>> tracked_;
};

}  // namespace varnook::routing
