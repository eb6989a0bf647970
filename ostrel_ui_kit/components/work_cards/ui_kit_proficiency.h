#pragma once
// The proficiency tier card, the answer toggles of a lesson step and the round app-bar badge.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

struct ProficiencyStat {
  UIKitIcon icon;
  QString value;  // ">95%"
  QString label;  // "approval"
};

struct Proficiency {
  QRgb color = 0;
  QString title;
  QString description;
  std::vector<ProficiencyStat> stats;
  UIKitIcon icon;
};

// Width of one statistic box: the window width less 64, in thirds.
inline double uiKitProficiencyStatWidth(double windowWidth) { return (windowWidth - 64) / 3.0; }

class UIKitProficiencyCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 200, kMarginBelow = 16, kHeaderHeight = 64;
  UIKitProficiencyCard(Proficiency proficiency, bool isCurrent, QWidget* parent = nullptr);
  bool isCurrent() const { return isCurrent_; }
  QRgb borderColor() const;
  QWidget* chip() const { return chip_; }
  const std::vector<QWidget*>& statBoxes() const { return stats_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Proficiency proficiency_;
  bool isCurrent_;
  QWidget* chip_ = nullptr;
  std::vector<QWidget*> stats_;
};

// Toggles option `index`: it flips; without `allowMultiple` every other option is cleared.
void uiKitMultiSelectToggle(std::vector<bool>& selected, int index, bool allowMultiple);

class UIKitMultiSelectButtons : public QWidget {
  Q_OBJECT
 public:
  using Option = std::variant<QString, QWidget*>;  // a label, or a view taken over
  // `onChanged` gets the flags after the tap and the tapped index; the caller rebuilds.
  UIKitMultiSelectButtons(std::vector<Option> options, std::vector<bool> selected,
                          std::function<void(const std::vector<bool>&, int)> onChanged, bool allowMultiple,
                          QWidget* parent = nullptr);
  const std::vector<QWidget*>& toggles() const { return toggles_; }

 private:
  std::vector<bool> selected_;
  std::function<void(const std::vector<bool>&, int)> onChanged_;
  bool allowMultiple_;
  std::vector<QWidget*> toggles_;
};

class UIKitAppBarButton : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<UIKitIcon> icon;
    QWidget* child = nullptr;  // taken over; used without an icon, scaled to cover the circle
    std::optional<QRgb> iconColor;
    std::optional<QRgb> backgroundColor;
    double size = 40;
    double iconSize = 20;
    bool bordered = false;
  };
  explicit UIKitAppBarButton(Config config, QWidget* parent = nullptr);
  QRgb fillColor() const;
  QRgb iconColor() const;
  QWidget* child() const { return config_.child; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Config config_;
};

}  // namespace ostrel_ui_kit
