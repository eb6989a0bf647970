#pragma once
// The chrome scale picker: "Automatic (N%)" and one radio per preset. Shows nothing without a
// UiScaleCubit.
#include <QWidget>
#include <map>
#include <optional>
#include <memory>

#include "platform/state/subscription.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace varnook {

class UiScaleCubit;

class PanelScaleSettingsView : public QWidget {
  Q_OBJECT
 public:
  explicit PanelScaleSettingsView(std::shared_ptr<UiScaleCubit> cubit, QWidget* parent = nullptr);

  // "automatic" or a preset's label ("90").
  QString selectedValue() const;
  QRadioButton* radio(const QString& value) const;

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void update(const std::optional<double>& state);
  void choose(const QString& value);

  std::shared_ptr<UiScaleCubit> cubit_;
  platform::Subscription subscription_;
  QLabel* title_ = nullptr;
  QString automaticLabel_;
  bool updating_ = false;
  std::map<QString, QRadioButton*> radios_;
};

}  // namespace varnook
