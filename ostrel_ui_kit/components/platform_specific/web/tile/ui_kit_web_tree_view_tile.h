#pragma once
// One expandable row of a tree (icon, title, subtitle, count chip, status and, on hover, row
// actions) whose children are further rows; the isolate and visibility row actions; and the
// copyable block of technical text.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QVBoxLayout;

namespace ostrel_ui_kit {

// Whether a tree entry is shown; `none`: it has no visibility and no row actions.
enum class TreeVisibility { show, hide, none };

class UIKitIsolateButton : public UIKitActionButton {
  Q_OBJECT
 public:
  explicit UIKitIsolateButton(std::function<void()> onPressed, QWidget* parent = nullptr);
};

class UIKitVisibilityButton : public UIKitActionButton {
  Q_OBJECT
 public:
  UIKitVisibilityButton(bool isVisible, std::function<void()> onPressed, QWidget* parent = nullptr);
  QString tooltipText() const { return tooltip_; }

 private:
  QString tooltip_;
};

class UIKitWebTreeViewTile : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<UIKitIcon> icon;
    QRgb color = 0xFF9C9FA6;
    QString title;
    std::optional<QString> subtitle;
    std::function<std::vector<QWidget*>()> children;  // built only while expanded
    bool initiallyExpanded = false;
    bool useAnnotationChip = false;
    TreeVisibility visibility = TreeVisibility::none;
    std::function<void()> onVisibilityToggle, onIsolate, onCopy, onOpen;
    std::function<void(bool)> onHover;
    std::function<void(bool)> onExpansionChanged;
    std::function<std::vector<QWidget*>(bool hovered)> trailingBuilder;
    QWidget* statusIndicator = nullptr;
    std::optional<int> count;
  };
  explicit UIKitWebTreeViewTile(Config config, QWidget* parent = nullptr);
  bool isExpanded() const { return expanded_; }
  bool isHovered() const { return hovered_; }
  void setForceExpanded(std::optional<bool> force);
  void setExpanded(bool expanded);
  QWidget* row() const { return row_; }
  QWidget* countChip() const { return countChip_; }
  UIKitVisibilityButton* visibilityButton() const { return visibilityButton_; }
  UIKitIsolateButton* isolateButton() const { return isolateButton_; }
  const std::vector<QWidget*>& childViews() const { return children_; }
  double rowOpacity() const;

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void rebuildRow();
  Config config_;
  bool expanded_ = false;
  bool hovered_ = false;
  std::optional<bool> forceExpanded_;
  QWidget* row_ = nullptr;
  QWidget* countChip_ = nullptr;
  UIKitVisibilityButton* visibilityButton_ = nullptr;
  UIKitIsolateButton* isolateButton_ = nullptr;
  QWidget* childBox_ = nullptr;
  QVBoxLayout* childLayout_ = nullptr;
  std::vector<QWidget*> children_;
};

// Selectable technical text in a bordered box with a copy button in its corner; the copy
// button hands the whole text to `copy` (the system clipboard when absent).
QWidget* exportSnippet(const QString& text, std::function<void(const QString&)> copy = nullptr);

}  // namespace ostrel_ui_kit
