#pragma once
// The strip on top of every page while a maintenance is due within 24 hours: its colour and icon
// follow the warning tier; only the information tier can be dismissed.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_common/maintenance/maintenance_cubit.h"
#include "platform/state/subscription.h"

class QHBoxLayout;

namespace ostrel_ui_kit {
class UIKitAnimatedBannerText;
}

namespace varnook {

namespace i18n {
class S;
}
class ShellIconButton;

// "Scheduled maintenance in 2 hours (est. 20 min downtime) — <message>" and its info-tier form.
QString maintenanceBannerText(const i18n::S& texts, const ostrel_common::MaintenanceState& state);

class MaintenanceWarningBanner : public QWidget {
  Q_OBJECT
 public:
  explicit MaintenanceWarningBanner(std::shared_ptr<ostrel_common::MaintenanceCubit> cubit,
                                    QWidget* parent = nullptr);

  QString text() const;
  ostrel_common::MaintenanceWarningTier tier() const { return tier_; }
  // Null outside the information tier.
  ShellIconButton* closeButton() const { return close_; }
  QRgb backgroundColor() const;
  QRgb inkColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // What the strip draws; a state that leaves all of it unchanged does not rebuild the strip.
  struct Shown {
    bool visible = false;
    ostrel_common::MaintenanceWarningTier tier = ostrel_common::MaintenanceWarningTier::none;
    std::string countdown;
    std::optional<std::string> message;
    std::optional<std::int64_t> estimate;
    bool dismissed = false;
    bool operator==(const Shown&) const = default;
  };
  void onState(const ostrel_common::MaintenanceState& state, bool force);
  void rebuild(const ostrel_common::MaintenanceState& state);

  std::shared_ptr<ostrel_common::MaintenanceCubit> cubit_;
  platform::Subscription subscription_;
  std::optional<Shown> shown_;
  ostrel_common::MaintenanceWarningTier tier_ = ostrel_common::MaintenanceWarningTier::none;
  QHBoxLayout* row_ = nullptr;
  QWidget* content_ = nullptr;
  ostrel_common::MaintenanceWarningTier builtTier_ = ostrel_common::MaintenanceWarningTier::none;
  ostrel_ui_kit::UIKitAnimatedBannerText* label_ = nullptr;
  ShellIconButton* close_ = nullptr;
  QString text_;
};

}  // namespace varnook
