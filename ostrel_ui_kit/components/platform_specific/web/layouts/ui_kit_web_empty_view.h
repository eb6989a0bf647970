#pragma once
// The empty state of lists, tables and pages: an optional glyph, a title, an optional
// description and an optional action button, centred in the free space.
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QLabel;
class QVBoxLayout;

namespace ostrel_ui_kit {

class OsIconView;

class UIKitWebEmptyView : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    std::optional<QString> description;
    std::optional<UIKitIcon> icon;
    std::optional<QString> actionLabel;
    std::function<void()> onAction;  // the button shows only with both label and action
    bool asSliver = false;           // fills what is left of the page's viewport
    std::optional<double> minHeight;
  };

  explicit UIKitWebEmptyView(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  QWidget* column() const { return column_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* descriptionLabel() const { return description_; }
  QWidget* actionButton() const { return button_; }

 protected:
  void changeEvent(QEvent*) override;

 private:
  void restyle();
  Config config_;
  QWidget* column_ = nullptr;
  OsIconView* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QWidget* button_ = nullptr;
};

}  // namespace ostrel_ui_kit
