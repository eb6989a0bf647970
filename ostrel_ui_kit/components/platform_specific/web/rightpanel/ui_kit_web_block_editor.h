#pragma once
// The side panel that edits one board block: its badge and title, a close button, the form's
// sections and a footer with delete and save.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class UIKitSectionTile;

struct UIKitWebBlockEditorItem {
  std::function<std::vector<QWidget*>()> children;
  QString title;
  std::optional<QString> subtitle;
  UIKitIcon icon;
  UIKitIcon expandedIcon;
};

class UIKitWebBlockEditor : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onSave;
    std::function<void()> onDelete;  // none: no delete button
    std::function<void()> onClose;
    QString title;
    QRgb color = 0xFF50CC3D;
    UIKitWebProjectBadgeType badgeShape = UIKitWebProjectBadgeType::rectangle;
    UIKitIcon badgeIcon;
    std::vector<UIKitWebBlockEditorItem> items;
    bool hasError = false;
    bool isReadOnly = false;
    QWidget* header = nullptr;
  };
  explicit UIKitWebBlockEditor(Config config, QWidget* parent = nullptr);
  UIKitWebProjectBadge* badge() const { return badge_; }
  QWidget* saveButton() const { return save_; }
  QWidget* deleteButton() const { return delete_; }
  QWidget* closeButton() const { return close_; }
  const std::vector<UIKitSectionTile*>& sections() const { return sections_; }

 private:
  UIKitWebProjectBadge* badge_ = nullptr;
  QWidget* save_ = nullptr;
  QWidget* delete_ = nullptr;
  QWidget* close_ = nullptr;
  std::vector<UIKitSectionTile*> sections_;
};

}  // namespace ostrel_ui_kit
