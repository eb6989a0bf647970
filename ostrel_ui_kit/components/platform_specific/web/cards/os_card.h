#pragma once
// The frame of every entity card (hover, focus and selection look) and the small parts cards
// put into it: favourite star, statistics line, licence chip, overflow menu and format badge.
#include <QMargins>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/components/format_badge/os_format_badge.h"

namespace ostrel_ui_kit {


class OsColorTransition;

class OsCard : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    bool selected = false;
    bool interactive = true;
    QMargins margin{8, 0, 8, 16};
    std::optional<QRgb> accentColor;
    double radius = 4;
    std::function<void()> onTap;  // keyboard activation only; pointer taps belong to the wrapper
  };
  OsCard(Config config, QWidget* child, QWidget* parent = nullptr);
  void setSelected(bool selected);
  const Config& config() const { return config_; }
  QWidget* child() const { return child_; }
  bool isHovered() const { return hovered_; }
  bool focusHighlight() const { return focused_; }
  bool highlighted() const;
  QRgb backgroundColor() const;
  QRgb borderColor() const;
  QRect frameRect() const;  // the bordered box inside the margin

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void updateLook();
  Config config_;
  QPointer<QWidget> child_;
  bool hovered_ = false;
  bool focused_ = false;
  OsColorTransition* look_ = nullptr;  // background and border glide over 120 ms
};

class OsFavoriteStar : public QWidget {
  Q_OBJECT
 public:
  OsFavoriteStar(bool favorited, std::function<void()> onToggle, QString semanticLabel, QWidget* parent = nullptr);
  bool favorited() const { return favorited_; }
  bool focusHighlight() const { return focused_; }
  QRgb glyphColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  bool favorited_;
  std::function<void()> onToggle_;
  bool focused_ = false;
};

// Icon-and-text entries separated by "·"; entries without text are left out, and with none
// left the line takes no space.
class OsCardStatsLine : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    UIKitIcon icon;
    std::optional<QString> text;
  };
  explicit OsCardStatsLine(std::vector<Entry> entries, QWidget* parent = nullptr);
  int shownEntries() const { return shown_; }

 private:
  int shown_ = 0;
};

class OsLicenseChip : public QWidget {
  Q_OBJECT
 public:
  explicit OsLicenseChip(const QString& label, QWidget* parent = nullptr);
};

// The round overflow button of a card that opens its menu.
class OsCardMenuButton : public UIKitWebToolbarIconButtonWithMenu {
  Q_OBJECT
 public:
  OsCardMenuButton(std::vector<UIKitDropdownMenuButtonItem> items, double menuWidth, QWidget* parent = nullptr);
};

}  // namespace ostrel_ui_kit
