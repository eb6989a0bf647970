#pragma once
// A labelled dropdown for choosing any number of values from a fixed list with check boxes; the
// trigger sums up the choice. The owner keeps the selection and hands it back after each change.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ostrel_ui_kit {
class PopupMenuController;
class UIKitDropdownMenu;
}  // namespace ostrel_ui_kit

namespace varnook {

class MultiChoiceDropdownMenu : public QWidget {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 29;

  MultiChoiceDropdownMenu(QString label, QStringList options, QStringList selected,
                          std::function<void(const QStringList&)> onChanged, QWidget* parent = nullptr);
  ~MultiChoiceDropdownMenu() override;

  // The owner's new selection: a new menu, reopened when the change came from it.
  void setSelected(QStringList selected);
  const QStringList& selected() const { return selected_; }
  QString displayValue() const;
  ostrel_ui_kit::PopupMenuController* controller() const { return controller_; }
  QWidget* trigger() const { return trigger_; }
  // Ticks or unticks one option, as a press on its row does.
  void choose(const QString& option);

 private:
  void rebuild();
  QString label_;
  QStringList options_;
  QStringList selected_;
  std::function<void(const QStringList&)> onChanged_;
  ostrel_ui_kit::PopupMenuController* controller_ = nullptr;
  QPointer<QWidget> trigger_;
  QPointer<ostrel_ui_kit::UIKitDropdownMenu> menu_;
  bool reopen_ = false;
};

}  // namespace varnook
