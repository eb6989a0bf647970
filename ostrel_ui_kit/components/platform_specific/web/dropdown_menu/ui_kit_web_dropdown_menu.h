#pragma once
// Menus built on the design system's dropdown menu: one that owns its popup controller, and a
// single-choice value picker whose trigger shows the chosen value.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"

namespace ostrel_ui_kit {

class OsMenuTrigger;
class PopupMenuController;

class UIKitDropdownMenuWithImplicitController : public QWidget {
  Q_OBJECT
 public:
  UIKitDropdownMenuWithImplicitController(std::function<QWidget*(PopupMenuController*)> triggerBuilder, double menuWidth,
                                          std::vector<UIKitDropdownMenuItem> items, QWidget* parent = nullptr);
  PopupMenuController* controller() const { return controller_; }

 private:
  PopupMenuController* controller_ = nullptr;
};

// The untyped part of the value picker.
class UIKitWebDropdownMenuBase : public QWidget {
  Q_OBJECT
 public:
  struct Look {
    double width = 160, height = 36;
    double menuWidth = 200;
    Qt::Alignment labelAlignment = Qt::AlignLeft;
    bool boldLabel = false;
    std::optional<QRgb> backgroundColor;
    std::optional<double> radius;
    std::optional<QRgb> hoverColor;
  };
  UIKitWebDropdownMenuBase(Look look, QStringList labels, int initialIndex, QWidget* parent);
  int selectedIndex() const { return selected_; }
  const std::vector<bool>& selection() const { return flags_; }
  QString shownLabel() const;
  OsMenuTrigger* trigger() const { return trigger_; }
  // Picks `index` as a press on its row would.
  void pressItem(int index);
  void selectIndex(int index);  // from a new initial value; reports nothing

 protected:
  virtual void report(int index) = 0;

 private:
  void rebuild();
  Look look_;
  QStringList labels_;
  std::vector<bool> flags_;
  int selected_ = 0;
  OsMenuTrigger* trigger_ = nullptr;
};

template <class T>
class UIKitWebDropdownMenu : public UIKitWebDropdownMenuBase {
 public:
  struct Item {
    T value;
    QString label;
  };
  UIKitWebDropdownMenu(std::vector<Item> items, std::optional<T> initialValue, Look look,
                       std::function<void(const T&, int)> onChanged, QWidget* parent = nullptr)
      : UIKitWebDropdownMenuBase(look, labels(items), indexOf(items, initialValue), parent),
        items_(std::move(items)),
        initial_(std::move(initialValue)),
        onChanged_(std::move(onChanged)) {}

  // A new initial value selects its item (when there is one).
  void setInitialValue(std::optional<T> value) {
    if (value == initial_) return;
    initial_ = std::move(value);
    const int index = indexOf(items_, initial_);
    if (index >= 0) selectIndex(index);
  }

 protected:
  void report(int index) override {
    if (!onChanged_ || index < 0 || index >= static_cast<int>(items_.size())) return;
    auto changed = onChanged_;
    changed(items_[static_cast<size_t>(index)].value, index);
  }

 private:
  static QStringList labels(const std::vector<Item>& items) {
    QStringList out;
    for (const auto& i : items) out << i.label;
    return out;
  }
  static int indexOf(const std::vector<Item>& items, const std::optional<T>& value) {
    if (!value) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].value == *value) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<Item> items_;
  std::optional<T> initial_;
  std::function<void(const T&, int)> onChanged_;
};

}  // namespace ostrel_ui_kit
