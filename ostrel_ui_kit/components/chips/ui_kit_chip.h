#pragma once
// Small chips: the on/off filter chip, the general label chip, the annotation-class chip, the
// status chip with its dot, and the data-format value they show.
#include <QMargins>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class OsColorTransition;

struct OsDataFormat {
  QString text;  // ".mcap", "rosbag"
  bool operator==(const OsDataFormat&) const = default;
};

class OsFilterChip : public QWidget {
  Q_OBJECT
 public:
  OsFilterChip(const QString& label, bool selected, std::function<void(bool)> onSelected, QWidget* parent = nullptr);
  bool isHovered() const { return hovered_; }
  // Target colours of the current state: fill, border, text.
  QRgb fillColor() const;
  QRgb borderColor() const;
  QRgb textColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void sync();
  QString label_;
  bool selected_;
  std::function<void(bool)> onSelected_;
  bool hovered_ = false;
  OsColorTransition* colors_;
};

class UIKitChip : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString label;
    std::optional<UIKitIcon> icon;
    QMargins margin;
    std::optional<QRgb> color;
    std::function<void()> onTap;
    QMarginsF padding{4, 2, 4, 2};
    double borderRadius = 9999;
    bool outlined = false;
    std::optional<QRgb> textColor;
    std::optional<OsTextStyle> textStyle;
    bool bordered = false;
    std::optional<QRgb> borderColor;
    double maxWidth = std::numeric_limits<double>::infinity();
    bool wrap = false;
  };
  explicit UIKitChip(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  QRgb fillColor() const;
  QRgb shownBorderColor() const;  // transparent when there is no border
  QRgb contentColor() const;      // text and icon

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  Config config_;
};

class UIKitChipAnnotation : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString label;
    std::optional<UIKitIcon> icon;
    QRgb color = 0xFF676B73;
    QMargins margin;
    QMargins padding{8, 8, 8, 8};
    bool lowercase = false;
  };
  explicit UIKitChipAnnotation(Config config, QWidget* parent = nullptr);
  QRgb contentColor() const;
  QString shownLabel() const;
  OsTextStyle textStyle() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Config config_;
};

enum class UIKitStatusChipType { active, inactive, warning, error, info };

class UIKitStatusChip : public QWidget {
  Q_OBJECT
 public:
  UIKitStatusChip(UIKitStatusChipType type, std::optional<QString> label = std::nullopt,
                  std::optional<QRgb> dotColor = std::nullopt, std::optional<QRgb> textColor = std::nullopt,
                  QWidget* parent = nullptr);
  static QRgb defaultDotColor(UIKitStatusChipType type);
  static QString defaultLabel(UIKitStatusChipType type);
  QString shownLabel() const { return label_; }
  QRgb shownDotColor() const { return dot_; }
  QRgb backgroundColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
  QRgb dot_;
};

}  // namespace ostrel_ui_kit
