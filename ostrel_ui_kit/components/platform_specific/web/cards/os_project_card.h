#pragma once
// The card of one project in grids: the full form (hero, title, description or task type, a
// footer with the status) and the summary form (no hero, status and visibility in a taller
// footer), with heights from the text scale; and its loading placeholder.
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class OsGridCard;
class UIKitWebTextButton;

// An 8 × 8 dot in the status colour and the status text in at most `maxLines` lines.
class OsStatusDotLabel : public QWidget {
  Q_OBJECT
 public:
  OsStatusDotLabel(UIKitStatus status, int maxLines, QWidget* parent = nullptr);
  QString text() const;
  QRgb dotColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitStatus status_;
  int maxLines_;
};

class OsProjectCard : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString name;
    std::optional<QString> description;
    std::optional<QString> taskTypeLabel;
    std::optional<UIKitIcon> taskTypeIcon;
    UIKitStatus status = UIKitStatus::none;
    QString visibilityLabel;
    std::optional<UIKitIcon> visibilityIcon;
    std::optional<UIKitIcon> heroIcon;
    std::function<QWidget*()> identityBuilder;
    std::function<void()> onTap;
    std::vector<UIKitDropdownMenuButtonItem> menuItems;
    bool showFavorite = false;
    bool favorited = false;
    std::function<void()> onToggleFavorite;
    bool loading = false;
    bool adaptiveCards = false;
    bool summary = false;  // only with adaptiveCards
    double textScale = 1.0;
  };
  explicit OsProjectCard(Config config, QWidget* parent = nullptr);
  OsGridCard* gridCard() const { return grid_; }
  UIKitWebTextButton* title() const { return title_; }
  double bodyHeight() const { return bodyHeight_; }
  double footerHeight() const { return footerHeight_; }
  bool showsDescription() const { return showsDescription_; }
  bool showsTaskType() const { return showsTaskType_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  OsGridCard* grid_ = nullptr;
  UIKitWebTextButton* title_ = nullptr;
  double bodyHeight_ = 104;
  double footerHeight_ = 40;
  bool showsDescription_ = false;
  bool showsTaskType_ = false;
};

class OsProjectCardSkeleton : public QWidget {
  Q_OBJECT
 public:
  explicit OsProjectCardSkeleton(double textScale = 1.0, QWidget* parent = nullptr);
  OsGridCard* gridCard() const { return grid_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  OsGridCard* grid_ = nullptr;
};

}  // namespace ostrel_ui_kit
