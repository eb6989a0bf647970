#pragma once
// Filter-bar pills: a rounded pill that toggles a flag, or opens a menu to choose one value or
// several values. The caller keeps the choice and rebuilds the pill with it.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class OsColorTransition;
class PopupMenu;
class PopupMenuController;

enum class OsFilterPillMode { toggle, single, multiple };

// One menu row as the untyped view sees it.
struct OsFilterPillRow {
  QString label;
  std::optional<int> count;
  QString key, countKey;
};

// Everything the view draws, resolved from the typed inputs: options are addressed by index.
struct OsFilterPillLook {
  OsFilterPillMode mode = OsFilterPillMode::single;
  QString label;
  QString text;  // the pill text
  std::vector<OsFilterPillRow> rows;
  std::set<int> chosen;       // indices of chosen options
  int unmatchedChosen = 0;    // chosen values that match no option (keep the clear row unchecked)
  bool valueMissing = true;   // single choice: no value at all
  std::optional<QString> clearLabel;  // set only when the clear row exists
  std::function<void()> onClear, onTap;
  std::function<void(int)> onPick;    // single choice: option index
  std::function<void(int)> onToggle;  // multiple choice: option index
  bool isActive = false;
  std::optional<UIKitIcon> icon;
  QString menuKey;
  std::optional<QString> semanticLabel;
  bool accessibleLayout = false;
};

class OsFilterPillView : public QWidget {
  Q_OBJECT
 public:
  explicit OsFilterPillView(OsFilterPillLook look, QWidget* parent = nullptr);
  ~OsFilterPillView() override;
  const OsFilterPillLook& look() const { return look_; }
  QString pillText() const { return look_.text; }
  bool hasChevron() const { return look_.mode != OsFilterPillMode::toggle; }
  // The painted pill (the menu button's face in the menu modes).
  QWidget* face() const { return face_; }
  PopupMenuController* menuController() const { return controller_; }
  QWidget* openMenu() const;  // the open menu panel, or null
  bool isHovered() const { return hovered_; }
  bool isFocusedPill() const { return focused_; }
  // Target colours of the current state.
  QRgb fillColor() const;
  QRgb borderColor() const;
  QRgb ringColor() const;
  QRgb contentColor() const;
  // Row states of the open menu, in row order with the clear row first when it exists.
  std::vector<bool> menuRowChecks() const;

  // Accessible label of the pill.
  QString accessibleLabel() const;

 private:
  friend class OsFilterPillFace;
  void setHovered(bool hovered);
  void setFocusedPill(bool focused);
  void sync();
  QWidget* buildMenu();
  QWidget* buildSingleMenu();
  QWidget* buildMultipleMenu();
  void refreshMultipleMenu();

  OsFilterPillLook look_;
  QWidget* face_ = nullptr;
  PopupMenuController* controller_ = nullptr;
  PopupMenu* popup_ = nullptr;
  OsColorTransition* colors_ = nullptr;
  bool hovered_ = false, focused_ = false;
  // The multiple-choice menu's working set, alive while the menu is open.
  std::set<int> working_;
  int workingUnmatched_ = 0;
  QPointer<QWidget> menu_;
  std::vector<QWidget*> menuRows_;
};

template <typename T>
struct OsFilterPillOption {
  T value;
  QString label;
  std::optional<int> count;
  QString key, countKey;
};

// The typed pill: resolves values to option rows and hands the view index-based actions.
template <typename T>
struct OsFilterPill {
  QString label;
  std::vector<OsFilterPillOption<T>> options;
  std::optional<T> value;
  std::function<void(const T&)> onChanged;
  std::function<void()> onClear;
  std::optional<QString> clearLabel;
  std::optional<std::vector<T>> values;
  std::function<void(const T&)> onToggle;
  std::function<std::optional<QString>(int)> selectionSummary;
  std::function<void()> onTap;
  bool isActive = false;
  std::optional<UIKitIcon> icon;
  QString menuKey;
  std::optional<QString> semanticLabel;
  bool accessibleLayout = false;
  bool toggle = false;
  bool multiSelect = false;

  QString pillText() const {
    if (toggle) return label;
    if (!multiSelect) {
      if (const auto* o = find(value)) return o->label;
      return label;
    }
    const int n = values ? static_cast<int>(values->size()) : 0;
    if (n == 0) return label;
    if (n == 1) {
      if (const auto* o = find((*values)[0])) return o->label;
      return label;
    }
    if (selectionSummary) {
      if (auto text = selectionSummary(n)) return *text;
    }
    return label;
  }

  OsFilterPillView* build(QWidget* parent = nullptr) const {
    OsFilterPillLook s;
    s.mode = toggle ? OsFilterPillMode::toggle : (multiSelect ? OsFilterPillMode::multiple : OsFilterPillMode::single);
    s.label = label;
    s.text = pillText();
    if (!toggle) {
      for (const auto& o : options) s.rows.push_back({o.label, o.count, o.key, o.countKey});
    }
    if (onClear && clearLabel) s.clearLabel = clearLabel;
    s.onClear = onClear;
    s.onTap = onTap;
    const auto opts = options;
    if (s.mode == OsFilterPillMode::single) {
      s.valueMissing = !value.has_value();
      if (value) {
        const int i = indexOf(*value);
        if (i >= 0) s.chosen.insert(i);
      }
      if (onChanged) s.onPick = [opts, cb = onChanged](int i) { cb(opts.at(static_cast<size_t>(i)).value); };
    } else if (s.mode == OsFilterPillMode::multiple) {
      if (values) {
        for (const T& v : *values) {
          const int i = indexOf(v);
          if (i >= 0) s.chosen.insert(i);
          else ++s.unmatchedChosen;
        }
      }
      if (onToggle) s.onToggle = [opts, cb = onToggle](int i) { cb(opts.at(static_cast<size_t>(i)).value); };
    }
    s.isActive = isActive;
    s.icon = icon;
    s.menuKey = menuKey;
    s.semanticLabel = semanticLabel;
    s.accessibleLayout = accessibleLayout;
    return new OsFilterPillView(std::move(s), parent);
  }

 private:
  const OsFilterPillOption<T>* find(const std::optional<T>& v) const {
    if (!v) return nullptr;
    const int i = indexOf(*v);
    return i < 0 ? nullptr : &options[static_cast<size_t>(i)];
  }
  int indexOf(const T& v) const {
    for (size_t i = 0; i < options.size(); ++i) {
      if (options[i].value == v) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace ostrel_ui_kit
