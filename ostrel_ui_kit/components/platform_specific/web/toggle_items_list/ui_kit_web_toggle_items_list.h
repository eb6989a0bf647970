#pragma once
// A list that shows its first entries and a text button that shows the rest or hides them
// again.
#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace ostrel_ui_kit {

class UIKitWebTextButton;

struct UIKitWebToggleItemsListItem {
  std::function<void()> onTap;
  QString title;
  std::function<QWidget*()> leading;
};

class UIKitWebToggleItemsList : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<UIKitWebToggleItemsListItem> items;
    int collapsedCount = 5;
    QString showMoreText;
    QString showLessText;
    std::function<QWidget*(const UIKitWebToggleItemsListItem&)> itemBuilder;
  };
  explicit UIKitWebToggleItemsList(Config config, QWidget* parent = nullptr);
  bool isExpanded() const { return expanded_; }
  int shownCount() const { return static_cast<int>(rows_.size()); }
  UIKitWebTextButton* toggle() const { return toggle_; }
  void setExpanded(bool expanded);

 private:
  void rebuild();
  Config config_;
  bool expanded_ = false;
  QVBoxLayout* list_ = nullptr;
  std::vector<QWidget*> rows_;
  UIKitWebTextButton* toggle_ = nullptr;
};

}  // namespace ostrel_ui_kit
