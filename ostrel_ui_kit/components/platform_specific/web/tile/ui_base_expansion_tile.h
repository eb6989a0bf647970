#pragma once
// A dense expanding row: a turning arrow and a title row, children revealed by a height
// animation, the open state kept per place in the page's storage and optionally driven from
// outside.
#include <QHash>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace ostrel_ui_kit {

// Values that survive a view being rebuilt at the same place of a page, by key.
class OsPageStorage {
 public:
  std::optional<bool> readBool(const QString& key) const;
  void writeBool(const QString& key, bool value);

 private:
  QHash<QString, bool> values_;
};

class BaseExpansionTile : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* title = nullptr;
    std::vector<QWidget*> children;
    std::function<void(bool)> onExpansionChanged;
    bool initiallyExpanded = false;
    std::optional<bool> forceExpanded;
    QRgb textColor = 0xFFFFFFFF, collapsedTextColor = 0xFF9C9FA6;
    QRgb iconColor = 0xFFFFFFFF, collapsedIconColor = 0xFF9C9FA6;
    OsPageStorage* storage = nullptr;  // where the open state is kept
    QString storageKey;                // this tile's place in the page
  };
  explicit BaseExpansionTile(Config config, QWidget* parent = nullptr);
  bool isExpanded() const { return expanded_; }
  // Turns with the arrow: 0 closed, 0.5 open.
  double turns() const { return progress_ * 0.5; }
  double heightFactor() const { return progress_; }
  QRgb currentTextColor() const;
  // A new value from outside: a change to a value other than the tile's own toggles it once,
  // after the current event.
  void setForceExpanded(std::optional<bool> force);
  void toggle();
  QWidget* headerRow() const { return header_; }
  QWidget* childBox() const { return childBox_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void applyProgress(double p);
  Config config_;
  bool expanded_ = false;
  double progress_ = 0;
  QWidget* header_ = nullptr;
  QWidget* arrow_ = nullptr;
  QWidget* childBox_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace ostrel_ui_kit
