#pragma once
// The form controls in four sizes: the labelled outlined text field, the dropdown (labelled or
// compact), the on/off toggle and the square checkbox.
#include <QComboBox>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace ostrel_ui_kit {

enum class OsTextFieldSize { lg, md, sm, xs };
using OsDropdownSize = OsTextFieldSize;

struct OsFieldSizeMetrics {
  double height;
  OsTextStyle textStyle;
  OsTextStyle labelStyle;
  QMargins normalInsets;  // horizontal, vertical
  QMargins denseInsets;
  double compactInset;
  double chevronSize;
};
OsFieldSizeMetrics osFieldSizeMetrics(OsTextFieldSize size);

// The look of a field, first that applies: disabled, error, focused, normal, read only.
enum class OsFieldState { disabled, error, focused, normal, readOnly };
OsFieldState osFieldState(bool enabled, bool hasError, bool focused, bool readOnly);
struct OsFieldColors {
  QRgb fill;
  QRgb border;
};
OsFieldColors osFieldColors(OsFieldState state, bool dark);

class OsTextField : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QString> label;
    std::optional<QString> initialText;
    std::optional<QString> hint;
    std::optional<QString> errorText;
    std::optional<QString> helperText;
    bool enabled = true;
    bool readOnly = false;
    std::function<void(const QString&)> onChanged;
    bool obscureText = false;
    std::optional<QString> prefixText;
    QWidget* prefix = nullptr;
    QWidget* suffix = nullptr;
    bool dense = false;
    bool grow = false;
    OsTextFieldSize size = OsTextFieldSize::md;
  };
  explicit OsTextField(Config config, QWidget* parent = nullptr);
  QLineEdit* editor() const { return edit_; }
  OsFieldState state() const;
  OsFieldColors colors() const;
  int borderWidth() const;
  QLabel* messageLabel() const { return message_; }
  // A new starting text replaces the field's text.
  void setInitialText(const std::optional<QString>& text);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  Config config_;
  QWidget* box_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLabel* label_ = nullptr;
  QLabel* message_ = nullptr;
};

class OsToggle : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    bool value = false;
    std::function<void(bool)> onChanged;
    bool inProgress = false;
    std::optional<QString> semanticLabel;
    bool padded = true;  // a 48 × 48 tap area
  };
  explicit OsToggle(Config config, QWidget* parent = nullptr);
  void setValue(bool value);
  void setInProgress(bool inProgress);
  QRgb trackColor() const;
  QRgb thumbColor() const;
  double thumbPosition() const { return position_; }  // 0 left, 1 right

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  void activate();
  Config config_;
  double position_ = 0;
  bool focused_ = false;
  QVariantAnimation* motion_ = nullptr;
};

class UIKitCheckbox : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    bool value = false;
    std::function<void(bool)> onChanged;
    std::optional<QRgb> activeColor;
    double boxSize = 18;
    double checkSize = 11;
    std::optional<QRgb> borderColor;
    bool disabled = false;
  };
  explicit UIKitCheckbox(Config config, QWidget* parent = nullptr);
  QRgb shownBorderColor() const;
  QRgb fillColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  QRgb primary() const;
  Config config_;
};

// The untyped part of the dropdown.
class OsDropdownBase : public QWidget {
  Q_OBJECT
 public:
  struct Look {
    std::optional<QString> label;
    std::optional<QString> hint;
    std::optional<QString> errorText;
    std::optional<QString> helperText;
    bool enabled = true;
    bool readOnly = false;
    bool dense = false;
    bool labelled = false;
    OsDropdownSize size = OsDropdownSize::md;
  };
  OsDropdownBase(Look look, const QStringList& labels, int current, QWidget* parent);
  QComboBox* combo() const { return combo_; }
  OsFieldState state() const;
  int fieldHeight() const;

 protected:
  virtual void chosen(int index) = 0;
  void paintEvent(QPaintEvent*) override;

 private:
  Look look_;
  QComboBox* combo_ = nullptr;
};

template <class T>
class OsDropdown : public OsDropdownBase {
 public:
  struct Item {
    T value;
    QString label;
  };
  OsDropdown(Look look, std::optional<T> value, std::vector<Item> items, std::function<void(const T&)> onChanged,
             QWidget* parent = nullptr)
      : OsDropdownBase(std::move(look), labels(items), indexOf(items, value), parent),
        items_(std::move(items)),
        onChanged_(std::move(onChanged)) {}

 protected:
  void chosen(int index) override {
    if (index < 0 || index >= static_cast<int>(items_.size()) || !onChanged_) return;
    auto changed = onChanged_;
    changed(items_[static_cast<size_t>(index)].value);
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
  std::function<void(const T&)> onChanged_;
};

}  // namespace ostrel_ui_kit
