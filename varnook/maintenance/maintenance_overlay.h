#pragma once
// Blocks the whole application while maintenance runs: an opaque page over the host that stops
// all input to it. The application stays alive underneath and is usable again, as it was left,
// once maintenance is over.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/maintenance/maintenance_cubit.h"
#include "platform/state/subscription.h"

namespace varnook {

class MaintenanceOverlay : public QWidget {
  Q_OBJECT
 public:
  // Covers `host` (kept to its size) and follows `cubit`.
  static MaintenanceOverlay* install(QWidget* host, std::shared_ptr<ostrel_common::MaintenanceCubit> cubit);

  bool isBlocking() const { return blocking_; }
  // The blocking page's texts, top to bottom (empty while not blocking).
  QStringList pageTexts() const;
  // How often the page was built (a countdown tick alone does not rebuild it).
  int buildCount() const { return buildCount_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  MaintenanceOverlay(QWidget* host, std::shared_ptr<ostrel_common::MaintenanceCubit> cubit);
  struct Shown {
    bool blocking = false;
    std::optional<std::string> message;
    std::optional<std::int64_t> estimate;
    bool operator==(const Shown&) const = default;
  };
  void onState(const ostrel_common::MaintenanceState& state, bool force);
  void build(const Shown& shown);
  void setHostBlocked(bool blocked);

  QPointer<QWidget> host_;
  std::shared_ptr<ostrel_common::MaintenanceCubit> cubit_;
  platform::Subscription subscription_;
  std::optional<Shown> shown_;
  bool blocking_ = false;
  int buildCount_ = 0;
  QWidget* page_ = nullptr;
  // Siblings this overlay disabled, so keyboard input cannot reach them either.
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace varnook
